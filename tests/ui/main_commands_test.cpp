// The main window's commands: the folder lists and pickers, Execute, drops, the overwrite
// warning, Eject, the padding colour and the naming help.

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <thread>

#include "engine/card_ejector.h"
#include "engine/copy_job.h"
#include "main_window_fixture.h"
#include "ui/dialog_builder.h"
#include "ui/folder_picker.h"

namespace tavio {
namespace {

using test::HeldJob;
using test::WaitUntil;

// Replaces the folder picker for one test: answers `answer` and records how it was asked.
class ScriptedPicker {
public:
    explicit ScriptedPicker(std::string answer) : m_answer(std::move(answer)) {
        m_previous =
            SetFolderPicker([this](QWidget*, const QString& title, const std::string& initial) {
                titles.push_back(title.toStdString());
                initials.push_back(initial);
                return m_answer;
            });
    }
    ~ScriptedPicker() { SetFolderPicker(m_previous); }

    std::vector<std::string> titles, initials;

private:
    std::string m_answer;
    FolderPicker m_previous;
};

class MainCommandsTest : public test::MainWindowFixture {};

struct FolderCase {
    const char* name;
    int button;
    const char* before;  // the setting the button works on, as loaded
    const char* picked;  // what the picker answers ("" = cancelled)
    const char* after;   // the setting afterwards
    int title;           // the picker's title; 0 when no picker opens
    bool initialIsSetting;
};

TEST_F(MainCommandsTest, FolderListsAndPickersFollowTheirRules) {
    const FolderCase cases[] = {
        {"clear takes the last of two", 1051, "/a/,/b/", "", "/a/", 0, false},
        {"clear takes the only one", 1051, "/a/", "", "", 0, false},
        {"clear on empty stays empty", 1051, "", "", "", 0, false},
        {"add to empty: no comma, a slash", 1047, "", "/x", "/x/", 132, false},
        {"add after one", 1047, "/a/", "/d/x", "/a/,/d/x/", 132, false},
        {"add cancelled", 1047, "/a/", "", "/a/", 132, false},
        {"output replaced whole", 1049, "/o/%Y/,/p/", "/new out", "/new out/", 133, true},
        {"output cancelled", 1049, "/o/%Y/", "", "/o/%Y/", 133, true},
        {"thumbnails replaced", 1050, "/t/%m/", "/th", "/th/", 134, true},
        {"thumbnails cancelled", 1050, "/t/%m/", "", "/t/%m/", 134, true},
    };
    for (const FolderCase& k : cases) {
        SCOPED_TRACE(k.name);
        WriteSettings(
            std::string("[ProgramData]\nb_auto_detect=0\nb_manual_detect=1\nb_thumb=1\n") +
            "indir=" + (k.button == 1047 || k.button == 1051 ? k.before : "/in/") +
            "\noutdir=" + (k.button == 1049 ? k.before : "/out/") +
            "\nthumbdir=" + (k.button == 1050 ? k.before : "/thumbs/") + "\n");
        auto window = MakeWindow();
        window->OnInitDialog();
        ScriptedPicker picker(k.picked);
        auto* button = FindControlAs<QAbstractButton>(window.get(), k.button);
        ASSERT_TRUE(button && button->isEnabled());
        button->click();

        const JobSettings& s = window->Settings();
        const std::string& setting = k.button == 1049   ? s.outdir
                                     : k.button == 1050 ? s.thumbdir
                                                        : s.indir;
        EXPECT_EQ(setting, k.after);
        window->ReadControls();  // what the edit shows reads back as the same setting
        EXPECT_EQ(setting, k.after);
        if (k.title == 0) {
            EXPECT_TRUE(picker.titles.empty());
        } else {
            ASSERT_EQ(picker.titles.size(), 1u);
            EXPECT_EQ(picker.titles[0], ResourceString(k.title));
            EXPECT_EQ(picker.initials[0], k.initialIsSetting ? k.before : "");
        }
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(MainCommandsTest, ExecuteStartsOneJobUntilTheLastOneHasEnded) {
    auto window = MakeWindow({"-autodetect", "off", "-indir", m_home / "in"});
    HeldJob job;
    window->SetJobFunction(job.Function());
    window->OnInitDialog();
    window->Controls().execute->click();
    window->OnExecute();  // the second press finds m_running set
    window->RunCommand(80);
    EXPECT_TRUE(window->Running());
    job.release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));
    EXPECT_EQ(job.runs.load(), 1);

    // A job that has left its running state while its thread is still finishing: a press
    // then starts nothing over it (a second thread on the same handle would end the program).
    std::atomic<bool> finishing{false}, leave{false};
    std::atomic<int> runs{0};
    window->SetJobFunction([&](JobSettings, const JobContext& context) {
        ++runs;
        context.observer->SetRunning(false);
        context.observer->UpdateControlStates();
        finishing = true;
        while (!leave)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return JobOutcome{};
    });
    window->Controls().execute->click();
    ASSERT_TRUE(WaitUntil([&] { return finishing && !window->Running(); }));
    window->Controls().execute->click();
    window->OnDrop({m_home / "in"});
    leave = true;
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));
    EXPECT_EQ(runs.load(), 1);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first, ResourceString(128));
}

// Drops `paths` on the window as the platform delivers a drop: a drag entering its native
// window, then the drop.
void Drop(QWidget* window, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data.setUrls(urls);
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &drop);
}

TEST_F(MainCommandsTest, DropsStartAJobOnTheDroppedItemsInEitherModeAndAreRefusedDuringOne) {
    // A path far longer than the designed 260 bytes, and a name with blanks.
    const std::string deep =
        m_home / (std::string(120, 'd') + "/" + std::string(200, 'e') + "/IMG 1.JPG");
    const std::vector<std::string> dropped = {deep, m_home / "folder", m_home / "b.mov"};
    m_cards = "/media/card/DCIM/";
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        m_messages.clear();
        auto window = MakeWindow({"-autodetect", automatic ? "on" : "off", "-indir", "/in/"});
        std::vector<JobSources> seen;
        std::vector<std::string> sourceStrings;  // where a job that is no drop collects
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        window->SetJobFunction([&, released](JobSettings settings, const JobContext& context) {
            seen.push_back(context.sources);
            sourceStrings.push_back(JobSourceString(settings, context.sources));
            if (seen.size() == 1) released.wait();
            context.observer->SetRunning(false);
            context.observer->UpdateControlStates();
            return JobOutcome{};
        });
        window->OnInitDialog();
        window->show();
        Drop(window.get(), dropped);
        ASSERT_TRUE(window->Running());
        Drop(window.get(), {m_home / "other"});  // during the job: refused
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].first, ResourceString(128));
        EXPECT_EQ(m_messages[0].second, MessageIcon::kError);
        release.set_value();
        ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));

        // Execute after the drop takes the sources of the chosen mode again.
        window->Controls().execute->click();
        ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].dropped, dropped);
        EXPECT_TRUE(seen[1].dropped.empty());
        EXPECT_EQ(sourceStrings[1], automatic ? m_cards : "/in/");
    }
}

// Whatever action the source proposes (Move with Shift held), a drop is answered as a copy: a
// source told Move may delete the files it offered. A drop refused during a job is ignored,
// and so is one whose source offers no copy.
TEST_F(MainCommandsTest, DropsAreTakenAsCopiesAndARefusedOneIsIgnored) {
    auto window = MakeWindow({"-autodetect", "off", "-indir", "/in/"});
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> runs{0};
    window->SetJobFunction([&, released](JobSettings, const JobContext& context) {
        ++runs;
        released.wait();
        context.observer->SetRunning(false);
        context.observer->UpdateControlStates();
        return JobOutcome{};
    });
    window->OnInitDialog();
    window->show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_home / "IMG_1.JPG"))});
    const QPoint at(4, 4);
    struct Answer {
        bool entered, moved, dropped;
        Qt::DropAction enter_action, move_action, drop_action;
    };
    const auto drop = [&](Qt::DropActions offered) {
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        if (offered & Qt::MoveAction) {
            EXPECT_EQ(enter.proposedAction(), Qt::MoveAction);
        }
        QCoreApplication::sendEvent(window->windowHandle(), &enter);
        QDragMoveEvent move(at + QPoint(1, 1), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
        QDropEvent dropped(at + QPoint(1, 1), offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &dropped);
        return Answer{enter.isAccepted(), move.isAccepted(), dropped.isAccepted(),
                      enter.dropAction(), move.dropAction(), dropped.dropAction()};
    };
    const Qt::DropActions copy_or_move = Qt::CopyAction | Qt::MoveAction;

    const Answer first = drop(copy_or_move);
    EXPECT_TRUE(first.entered && first.moved && first.dropped);
    EXPECT_EQ(first.enter_action, Qt::CopyAction);
    EXPECT_EQ(first.move_action, Qt::CopyAction);
    EXPECT_EQ(first.drop_action, Qt::CopyAction);
    ASSERT_TRUE(window->Running());

    const Answer refused = drop(copy_or_move);  // during the job
    EXPECT_FALSE(refused.dropped);
    EXPECT_NE(refused.drop_action, Qt::MoveAction);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first, ResourceString(128));
    release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));

    // A source that would only move its files is not taken at all.
    const Answer move_only = drop(Qt::MoveAction);
    EXPECT_FALSE(move_only.entered || move_only.dropped);
    EXPECT_EQ(runs.load(), 1);
}

TEST_F(MainCommandsTest, EveryClickOnOverwriteWarnsAndClearsTheDeletionOfOriginals) {
    auto window = MakeWindow({"-deleteorg", "on"});
    window->OnInitDialog();
    const MainControls& c = window->Controls();
    for (int click = 1; click <= 2; ++click) {
        ASSERT_TRUE(c.deleteOriginals->isChecked());
        c.overwrite->click();  // the second click finds overwrite already chosen
        ASSERT_EQ(m_messages.size(), static_cast<size_t>(click));
        EXPECT_EQ(m_messages.back().first, ResourceString(140));
        EXPECT_EQ(m_messages.back().second, MessageIcon::kWarning);
        EXPECT_FALSE(c.deleteOriginals->isChecked());
        EXPECT_EQ(window->Settings().b_deleteok, 0);
        window->ReadControls();
        EXPECT_EQ(window->Settings().b_deleteok, 0);
        EXPECT_EQ(window->Settings().b_overwrite, 1);
        c.deleteOriginals->click();  // the user may check it again
    }
}

// Records what it is asked to eject; the cards are gone afterwards.
struct RecordingEjector : CardEjector {
    std::vector<std::string> lists;
    std::string* cards = nullptr;
    int EjectCards(const std::string& list, JobObserver& observer) override {
        lists.push_back(list);
        observer.ShowMessage("E: busy", MessageIcon::kWarning);
        cards->clear();
        return 1;
    }
};

TEST_F(MainCommandsTest, EjectEjectsTheDetectedCardsAndShowsTheListAfterwards) {
    RecordingEjector ejector;
    ejector.cards = &m_cards;
    auto window = MakeWindow({"-autodetect", "on"});
    window->SetCardEjector(&ejector);
    window->OnInitDialog();
    window->RunCommand(1041);  // no card
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first, ResourceString(131));
    EXPECT_EQ(m_messages[0].second, MessageIcon::kError);

    m_cards = "/media/a/DCIM/,/media/b/DCIM/";
    window->RefreshCardList();
    window->ShowCardList();
    ASSERT_TRUE(window->Controls().eject->isEnabled());
    window->Controls().eject->click();
    EXPECT_EQ(ejector.lists, std::vector<std::string>{"/media/a/DCIM/,/media/b/DCIM/"});
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1].first, "E: busy");  // the ejector's own report
    EXPECT_TRUE(window->CardDir().empty());
    EXPECT_TRUE(window->Controls().cardList->toPlainText().isEmpty());
    EXPECT_FALSE(window->Controls().eject->isEnabled());

    window->Controls().manualDetect->click();
    window->RunCommand(1041);  // manual mode: nothing
    EXPECT_EQ(ejector.lists.size(), 1u);
    EXPECT_EQ(m_messages.size(), 2u);
}

TEST_F(MainCommandsTest, ThePaddingColourIsChosenOnTheSwatchOfThePaddedMethod) {
    WriteSettings("[ProgramData]\nthumbpad=255\nb_thumb=1\nthumb_method=2\n");
    auto window = MakeWindow();
    std::vector<QColor> offered;
    QColor answer(0, 0, 255);
    window->SetColourPicker([&](QWidget*, const QColor& current) {
        offered.push_back(current);
        return answer;
    });
    window->OnInitDialog();
    TemplateStatic* swatch = window->Controls().padSwatch;
    emit swatch->clicked();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], QColor(255, 0, 0));
    EXPECT_EQ(window->Settings().thumbpad, 0xFF0000);
    answer = QColor();  // cancelled
    emit swatch->clicked();
    EXPECT_EQ(window->Settings().thumbpad, 0xFF0000);
    // Other methods have no padding: the swatch is disabled and opens nothing.
    window->Controls().thumbMethod->setCurrentIndex(0);
    emit window->Controls().thumbMethod->activated(0);
    ASSERT_FALSE(swatch->isEnabled());
    emit swatch->clicked();
    EXPECT_EQ(offered.size(), 2u);
}

TEST_F(MainCommandsTest, NamingHelpShowsTheRulesFromTheTopAndLeavesTheWindowUsable) {
    auto window = MakeWindow();
    window->OnInitDialog();
    window->show();
    QDialog* rules = window->NamingRulesWindow();
    ASSERT_TRUE(rules);
    auto* text = FindControlAs<QPlainTextEdit>(rules, 1091);
    ASSERT_TRUE(text);
    for (QPushButton* button :
         {window->Controls().namingHelp, window->Controls().thumbNamingHelp}) {
        text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
        rules->hide();
        button->click();
        EXPECT_TRUE(rules->isVisible());
        EXPECT_FALSE(rules->isModal());
        EXPECT_EQ(text->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(text->toPlainText().startsWith("%Y 4桁の年号\n%y 2桁の年号\n"));
        EXPECT_TRUE(text->toPlainText().contains("%o は元ファイル名"));
        EXPECT_TRUE(window->Controls().execute->isEnabled());
    }
}

}  // namespace
}  // namespace tavio
