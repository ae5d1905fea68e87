// The main window's context menu: its entries in order, how it opens, and 中止 during a job.

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <thread>

#include "main_window_fixture.h"
#include "platform/folders.h"
#include "ui/help.h"

namespace tavio {
namespace {

using test::WaitUntil;

// Adds nothing to the main window fixture but a suite name of its own.
class ContextMenuTest : public test::MainWindowFixture {};

// A job that runs until `until` holds, and ends as a job ends: out of its running state.
CTavioDlg::JobFunction JobUntil(std::function<bool(const JobContext&)> until) {
    // The condition is copied into the job, but whatever it captures by reference must live until
    // the job thread ends. The tests therefore wait for JobThreadAlive() to turn false before they
    // return.
    return [until](JobSettings, const JobContext& context) {
        // The condition is evaluated on the job thread about every 5 ms, so flags it shares with
        // the test have to be atomic.
        while (!until(context))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        JobOutcome outcome;
        // Read after the loop, so a cancel that arrived while the job was running is reported in
        // the outcome.
        outcome.cancelled = context.cancel->load();
        // The running state must be cleared first: the refresh that follows would otherwise still
        // grey the entries and buttons as for a running job.
        context.observer->SetRunning(false);
        context.observer->UpdateControlStates();
        return outcome;
    };
}

// The menu as text: one line per entry, "-" for a separator, "(grey)" after a greyed entry.
std::vector<std::string> Entries(const QMenu& menu) {
    // A separator is written as "-" whether it is enabled or not.
    std::vector<std::string> lines;
    for (const QAction* a : menu.actions())
        lines.push_back(
            a->isSeparator() ? "-" : a->text().toStdString() + (a->isEnabled() ? "" : " (grey)"));
    return lines;
}

// Compares the whole menu before, during and after a job. The fake job holds the running state
// until `release` is set, so the middle check does not depend on timing.
TEST_F(ContextMenuTest, EntriesInTheirOrderGreyedByTheJobState) {
    m_cards = "/media/card/DCIM/";
    auto window = MakeWindow();
    std::atomic<bool> release{false};
    window->SetJobFunction(JobUntil([&](const JobContext&) { return release.load(); }));
    window->OnInitDialog();
    const std::vector<std::string> idle = {"-",
                                           "オプション...",
                                           "設定保存(&S)",
                                           "中止 (grey)",
                                           "実行(&C)",
                                           "-",
                                           "ウィンドウサイズ変更...",
                                           "-",
                                           "Tavio のホームページ",
                                           "Tavio について(&A)...",
                                           "-",
                                           "取り込み済みの写真をスキップ"};
    EXPECT_EQ(Entries(*window->SystemMenu()), idle);
    // The job cannot end by itself here, as `release` is still false; Running() must hold as soon
    // as the call returns.
    window->OnExecute();
    ASSERT_TRUE(window->Running());
    const std::vector<std::string> running = {"-",
                                              "オプション... (grey)",
                                              "設定保存(&S) (grey)",
                                              "中止",
                                              "実行(&C) (grey)",
                                              "-",
                                              "ウィンドウサイズ変更...",
                                              "-",
                                              "Tavio のホームページ",
                                              "Tavio について(&A)...",
                                              "-",
                                              "取り込み済みの写真をスキップ (grey)"};
    // Five entries differ from the idle list: 中止 becomes available and four others turn grey.
    // Resizing, the home page and the about box stay available during a job.
    EXPECT_EQ(Entries(*window->SystemMenu()), running);
    release = true;
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));
    // The end of the job must bring back exactly the idle menu, with no entry left grey.
    EXPECT_EQ(Entries(*window->SystemMenu()), idle);
    // The last entry is a check mark over m_SKIP_IMPORTED.
    QAction* skip = window->SystemMenu()->actions().back();
    ASSERT_TRUE(skip->isCheckable());
    // The setting starts at 0, so the first trigger stores 1 and the second stores 0 again.
    skip->trigger();
    EXPECT_EQ(window->Settings().m_SKIP_IMPORTED, 1);
    skip->trigger();
    EXPECT_EQ(window->Settings().m_SKIP_IMPORTED, 0);
}

// The skip-imported mark shows the setting as it stands when the menu opens, whoever set it:
// the settings file, the command line or the entry itself.
TEST_F(ContextMenuTest, TheSkipImportedMarkShowsTheSettingWhenTheMenuOpens) {
    struct Case {
        const char* stored;
        std::vector<std::string> arguments;
        bool checked;
    };
    // The last two rows show that an argument wins over the stored value: stored 1 with
    // "-skipimported off" opens without the mark.
    const Case cases[] = {
        {"1", {}, true},
        {"0", {}, false},
        {"1", {"-skipimported", "off"}, false},
        {"0", {"-skipimported", "on"}, true},
    };
    for (const Case& c : cases) {
        // Names the failing case, for example "stored 1 -skipimported off".
        std::string trace = std::string("stored ") + c.stored;
        for (const std::string& a : c.arguments)
            trace += " " + a;
        SCOPED_TRACE(trace);
        // The file has to be there before the window is made and initialised, as that is when the
        // setting is read.
        WriteSettings(std::string("[ProgramData]\nm_SKIP_IMPORTED=") + c.stored + "\n");
        auto window = MakeWindow(c.arguments);
        window->OnInitDialog();
        window->show();
        QMenu* menu = window->SystemMenu();
        QAction* skip = menu->actions().back();
        // Each reading opens the menu again with the Menu key, because the mark is brought up to
        // date at opening. The menu is hidden before returning, so the next call sees a new
        // opening and not one still on screen.
        const auto markWhenOpened = [&] {
            QTest::keyClick(window->Controls().execute, Qt::Key_Menu);
            EXPECT_TRUE(WaitUntil([&] { return menu->isVisible(); }, 1000));
            menu->hide();
            return skip->isChecked();
        };
        EXPECT_EQ(markWhenOpened(), c.checked);
        // Triggers the entry with the menu closed. In the first case the setting goes from 1 to 0,
        // and the next opening must show no mark.
        skip->trigger();
        EXPECT_EQ(window->Settings().m_SKIP_IMPORTED, c.checked ? 0 : 1);
        EXPECT_EQ(markWhenOpened(), !c.checked);
        // Changed behind the menu's back, by a setting read from elsewhere.
        window->Settings().m_SKIP_IMPORTED = c.checked ? 1 : 0;
        // The action still holds the opposite mark from the trigger above, so this passes only if
        // opening the menu reads the setting again.
        EXPECT_EQ(markWhenOpened(), c.checked);
    }
}

// The fake job ends only when it sees its cancel flag. If the menu entry did not set that flag,
// the wait below would run out.
TEST_F(ContextMenuTest, StopCancelsARunningJobAsTheCancelButtonDoes) {
    m_cards = "/media/card/DCIM/";
    auto window = MakeWindow();
    std::atomic<bool> sawCancel{false};
    window->SetJobFunction(JobUntil([&](const JobContext& context) {
        // Copies the flag out for the test and returns the same value, so the job stops on the
        // very check that sees the cancel.
        sawCancel = context.cancel->load();
        return sawCancel.load();
    }));
    window->OnInitDialog();
    window->OnExecute();
    ASSERT_TRUE(window->Running());
    QAction* stop = nullptr;
    // The entry is found by the command number 64 in its data, not by its text or position, so a
    // new caption or order does not matter here.
    for (QAction* a : window->SystemMenu()->actions())
        if (a->data().toInt() == 64) stop = a;
    ASSERT_NE(stop, nullptr);
    stop->trigger();
    // Both parts are needed: the cancel must have reached the job, and the thread must be gone
    // before the locals it refers to are destroyed.
    EXPECT_TRUE(WaitUntil([&] { return sawCancel.load() && !window->JobThreadAlive(); }));
    // With the job over, there is nothing left to cancel and the button is greyed again.
    EXPECT_FALSE(window->Controls().cancel->isEnabled());
}

TEST_F(ContextMenuTest, OpensOnRightClickMenuKeyAndShiftF10) {
    auto window = MakeWindow();
    window->OnInitDialog();
    window->show();
    QMenu* menu = window->SystemMenu();
    // Hiding the menu first keeps an earlier opening from counting for this request; hiding it
    // afterwards leaves a clean start for the next. A request that opens nothing takes the full
    // second before it returns false.
    const auto opens = [&](const std::function<void()>& ask) {
        menu->hide();
        ask();
        const bool shown = WaitUntil([&] { return menu->isVisible(); }, 1000);
        menu->hide();
        return shown;
    };
    EXPECT_TRUE(opens([&] {
        // On a label of the window: it has no menu of its own, so the window's opens.
        QWidget* label = window->Controls().status;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                label->mapToGlobal(QPoint(2, 2)));
        // Sent through the application, so that an event the label ignores is passed on to its
        // parent, as with a real click.
        QCoreApplication::sendEvent(label, &event);
    })) << "right click";
    window->Controls().execute->setFocus();
    EXPECT_TRUE(opens([&] { QTest::keyClick(window->Controls().execute, Qt::Key_Menu); }))
        << "Menu key";
    EXPECT_TRUE(opens([&] {
        QTest::keyClick(window->Controls().execute, Qt::Key_F10, Qt::ShiftModifier);
    })) << "Shift+F10";
    // The counter-check to the line above: without Shift, F10 must not open the menu.
    EXPECT_FALSE(opens([&] { QTest::keyClick(window->Controls().execute, Qt::Key_F10); }))
        << "F10 alone";
}

TEST_F(ContextMenuTest, TheWebPageEntryOpensTavioOwnHelpPage) {
    auto window = MakeWindow();
    window->OnInitDialog();
    std::vector<std::string> opened;
    bool opens = true;
    // The opener is replaced by a fake that notes each path and fails on demand, so no browser
    // starts. The fake refers to locals of this test, so the previous opener is put back at the
    // end.
    const DesktopOpener previous =
        SetDesktopOpener([&](const std::string& path, std::string* error) {
            opened.push_back(path);
            if (!opens && error) *error = "no desktop";
            return opens;
        });
    // Command 82 is run directly, without opening the menu.
    window->RunCommand(82);
    // Must hold before opened[0] is read.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], GetProgramFolder() + kHelpPageName);
    EXPECT_TRUE(m_messages.empty());
    // A page that cannot be opened is said so, with the reason.
    opens = false;
    window->RunCommand(82);
    // The first call left no message, so exactly one belongs to the failed one. It must contain
    // the text that the opener put into *error.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].first.find("no desktop"), std::string::npos);
    SetDesktopOpener(previous);
}

}  // namespace
}  // namespace tavio
