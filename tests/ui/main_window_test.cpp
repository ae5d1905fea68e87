// The main window: its controls and settings, the states of its controls, closing, the
// counters written at its end and the command line.

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <fstream>
#include <future>
#include <set>
#include <span>
#include <sstream>

#include "layout_params.h"
#include "main_window_fixture.h"
#include "naming/naming_preview.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "resources/normal_layout.h"
#include "ui/confirm_list.h"
#include "ui/dialog_builder.h"
#include "ui/help.h"

namespace tavio {
namespace {

using test::HeldJob;
using test::WaitUntil;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// --- The control-state table, in both layouts ---

class ControlStates : public test::MainWindowFixture,
                      public ::testing::WithParamInterface<test::LayoutParam> {
protected:
    void SetUp() override { ASSERT_TRUE(test::LoadLayout(m_module, GetParam())); }
    ResourceModule m_module;
};

INSTANTIATE_TEST_SUITE_P(AllLayouts, ControlStates, ::testing::ValuesIn(test::kLayoutParams),
                         test::LayoutParamName);

struct StateCase {
    const char* name;
    bool running, thumbs, video, automatic, card;
    int method;
    std::set<int> enabled;  // beyond the controls enabled whenever no job runs
};

TEST_P(ControlStates, EveryRowOfTheTable) {
    // Enabled whenever no job runs.
    const std::set<int> idle = {1003, 1020, 1009, 1008, 1012, 1014, 1019, 1066, 1090, 1,
                                1061, 1015, 1001, 1049, 1035, 1036, 1030, 1031, 1039};
    // Every control the table governs.
    std::set<int> governed = idle;
    governed.insert(
        {1022, 1073, 1021, 1005, 1094, 1050, 1010, 1013, 1095, 1037, 1097, 1004, 1047, 1051, 1041});
    const StateCase cases[] = {
        {"idle, automatic, no card", false, false, false, true, false, 0, {1037, 1097}},
        {"idle, manual, thumbnails by width, video folder",
         false,
         true,
         true,
         false,
         false,
         0,
         {1073, 1021, 1005, 1094, 1050, 1010, 1004, 1047, 1051}},
        {"idle, automatic with a card, thumbnails by height",
         false,
         true,
         false,
         true,
         true,
         1,
         {1021, 1005, 1094, 1050, 1013, 1037, 1097, 1041}},
        {"idle, automatic with a card, thumbnails padded",
         false,
         true,
         false,
         true,
         true,
         2,
         {1021, 1005, 1094, 1050, 1010, 1013, 1095, 1037, 1097, 1041}},
        {"running", true, true, true, true, true, 2, {1022}},
        {"running in manual mode", true, true, true, false, false, 0, {1022}},
    };
    const ResourceSet set = m_module.Set();
    auto window = MakeWindow({}, &set);
    window->OnInitDialog();
    const MainControls& c = window->Controls();
    for (const StateCase& k : cases) {
        c.thumbnails->setChecked(k.thumbs);
        c.videoFolder->setChecked(k.video);
        (k.automatic ? c.autoDetect : c.manualDetect)->setChecked(true);
        c.cardList->setPlainText(k.card ? "/media/card/DCIM/" : "");
        window->Settings().thumb_method = k.method;
        window->SetRunning(k.running);
        const int autoDetectSetting = window->Settings().b_auto_detect;
        window->UpdateControlStates();
        std::set<int> expected = k.enabled;
        if (!k.running) expected.insert(idle.begin(), idle.end());
        for (int id : governed)
            EXPECT_EQ(FindControl(window.get(), id)->isEnabled(), expected.count(id) == 1)
                << k.name << ": control " << id;
        // The context menu's entries follow the same state.
        std::set<int> seen;
        for (QAction* a : window->SystemMenu()->actions()) {
            const int command = a->data().toInt();
            if (a->isSeparator()) continue;
            seen.insert(command);
            const bool jobCommand =
                command == 32 || command == 48 || command == 80 || command == 83;
            const bool expectEnabled = jobCommand ? !k.running : (command == 64 ? k.running : true);
            EXPECT_EQ(a->isEnabled(), expectEnabled) << k.name << ": menu entry " << command;
        }
        EXPECT_EQ(seen, (std::set<int>{32, 48, 64, 80, 81, 82, 16, 83}));
        // The states follow the controls; the settings follow only when the controls are read.
        EXPECT_EQ(window->Settings().b_auto_detect, autoDetectSetting) << k.name;
    }
    window->SetRunning(false);
}

// --- Reading the controls ---

class MainWindowTest : public test::MainWindowFixture {};

// A layout whose main window lacks a control or holds one of another kind makes no window: the
// start fails naming each of them, instead of the window meeting a null control later.
TEST_F(MainWindowTest, ALayoutThatDoesNotFitTheWindowFailsAtStart) {
    const TavioResourceTable& normal = NormalLayoutResources();
    std::vector<TavioDialog> dialogs(normal.dialogs, normal.dialogs + normal.dialog_count);
    std::vector<TavioControl> controls;
    for (TavioDialog& dialog : dialogs) {
        if (dialog.id != 102) continue;
        for (const TavioControl& control : std::span(dialog.controls, dialog.control_count)) {
            if (control.id == 1048) continue;  // the scene's surface
            controls.push_back(control);
            if (control.id == 1022) controls.back().kind = TAVIO_EDIT;  // Cancel
        }
        dialog.controls = controls.data();
        dialog.control_count = static_cast<int32_t>(controls.size());
    }
    TavioResourceTable broken = normal;
    broken.dialogs = dialogs.data();
    CTavioDlg window(MainWindowStart{ResourceSet(broken), SettingsFile(), {}, &m_cancel});
    EXPECT_FALSE(window.Valid());
    EXPECT_EQ(window.ConstructionError(),
              "the main window's layout does not fit: control 1022 is of another kind; control "
              "1048 is missing");
}

TEST_F(MainWindowTest, ThumbnailSizesAreClampedAndWrittenBack) {
    struct Case {
        const char* width;
        const char* height;
        int w, h;
    } const cases[] = {
        {"5", "5000", 16, 3200},          {"abc", "150", 16, 150},  {"200", "150", 200, 150},
        {"16", "3200", 16, 3200},         {"17", "3199", 17, 3199}, {"-40", "300px", 16, 300},
        {"", "99999999999999", 16, 3200},
    };
    auto window = MakeWindow();
    window->OnInitDialog();
    const MainControls& c = window->Controls();
    for (const Case& k : cases) {
        c.thumbWidth->setText(k.width);
        c.thumbHeight->setText(k.height);
        window->ReadControls();
        EXPECT_EQ(window->Settings().thumbwidth, k.w) << k.width;
        EXPECT_EQ(window->Settings().thumbheight, k.h) << k.height;
        EXPECT_EQ(c.thumbWidth->text(), QString::number(k.w));
        EXPECT_EQ(c.thumbHeight->text(), QString::number(k.h));
    }
}

TEST_F(MainWindowTest, ReadingTheControlsCleansFoldersAndPatterns) {
    auto window = MakeWindow();
    window->OnInitDialog();
    const MainControls& c = window->Controls();
    c.sourceFolders->setText(" /card/a, /card/b/ ");
    c.outputFolders->setText("/out/%Y,/copy/%Y");
    c.thumbFolder->setText("/th/a*b");
    c.naming->setText(" %y:%m.JPG ");
    c.thumbNaming->setText("");
    window->ReadControls();
    const JobSettings& s = window->Settings();
    EXPECT_EQ(s.indir, "/card/a/,/card/b/");
    // Every output folder is completed, so no name runs into its folder.
    EXPECT_EQ(s.outdir, "/out/%Y/,/copy/%Y/");
    EXPECT_EQ(s.thumbdir, "/th/a_b/");
    EXPECT_EQ(s.naming, "%y_%m");
    EXPECT_EQ(s.thumbnaming, "%y%m%d_%H%M%S");
    // ... and the controls show the cleaned values.
    EXPECT_EQ(c.sourceFolders->text(), "/card/a/,/card/b/");
    EXPECT_EQ(c.naming->text(), "%y_%m");
}

TEST_F(MainWindowTest, SettingsAreShownAndReadBackByTheExchangeTable) {
    WriteSettings(
        "[ProgramData]\nindir=/in/\noutdir=/o/%Y/\nthumbdir=/t/\nvideo_dir=/v/\nnaming=%Y\n"
        "thumbnaming=%m\nthumbwidth=300\nthumbheight=200\nthumb_method=1\nb_thumb=1\n"
        "b_deleteok=1\nb_orientation=1\nb_eject=0\nb_autoquit=1\nb_confirm=1\nb_auto_start=1\n"
        "b_auto_detect=0\nb_manual_detect=1\nb_add_serial=0\nb_nocopy=0\nb_overwrite=1\n"
        "b_video_dir=1\n");
    auto window = MakeWindow();
    window->OnInitDialog();
    const MainControls& c = window->Controls();
    EXPECT_EQ(c.sourceFolders->text(), "/in/");
    EXPECT_EQ(c.videoFolders->text(), "/v/");
    EXPECT_EQ(c.thumbNaming->text(), "%m");
    EXPECT_EQ(c.thumbHeight->text(), "200");
    EXPECT_EQ(c.thumbMethod->currentIndex(), 1);
    EXPECT_TRUE(c.manualDetect->isChecked());
    EXPECT_TRUE(c.overwrite->isChecked());
    EXPECT_FALSE(c.noCopy->isChecked());
    EXPECT_FALSE(c.ejectAfterCopy->isChecked());
    const JobSettings loaded = window->Settings();
    window->ReadControls();
    EXPECT_EQ(window->Settings(), loaded);
    // Each check box reads into its own field.
    c.ejectAfterCopy->setChecked(true);
    c.confirm->setChecked(false);
    window->ReadControls();
    EXPECT_EQ(window->Settings().b_eject, 1);
    EXPECT_EQ(window->Settings().b_confirm, 0);
    EXPECT_EQ(window->Settings().b_autoquit, 1);
}

// --- Naming preview ---

TEST_F(MainWindowTest, TypingAPatternShowsItsPreviewAtOnce) {
    auto window = MakeWindow();
    window->OnInitDialog();
    const MainControls& c = window->Controls();
    const NamingSample sample{window->SampleTime(), CurrentTime(),
                              window->Settings().m_counter_byday};
    c.naming->setText("%k_%l_%o");
    EXPECT_EQ(c.status->text().toStdString(),
              NamingPreviewText(false, c.outputFolders->text().toStdString(), "%k_%l_%o", sample));
    EXPECT_NE(c.status->text().indexOf("[Maker_Model_SAMPLE00001.JPG]"), -1);
    EXPECT_EQ(window->Settings().naming, "%k_%l_%o");

    c.outputFolders->setText("/Photos/%o");
    EXPECT_NE(c.status->text().indexOf("出力ディレクトリ: [/Photos/DCIM/]"), -1);

    // Thumbnail edits preview only while thumbnails are made.
    c.thumbnails->setChecked(false);
    c.status->setText("unchanged");
    const std::string thumbnaming = window->Settings().thumbnaming;
    c.thumbNaming->setText("%Y_thumb");
    EXPECT_EQ(c.status->text(), "unchanged");
    EXPECT_EQ(window->Settings().thumbnaming, thumbnaming);
    c.thumbnails->setChecked(true);
    c.thumbNaming->setText("%Y_small");
    EXPECT_TRUE(c.status->text().startsWith("サムネイル命名規則プレビュー:\n"));
    EXPECT_EQ(window->Settings().thumbnaming, "%Y_small");
}

// --- Closing ---

// A job that holds the window in its running state until the test lets it end.
TEST_F(MainWindowTest, CloseIsRefusedDuringAJobAndAllowedAfterIt) {
    auto window = MakeWindow({"-autodetect", "off", "-indir", m_home / "in"});
    HeldJob job;
    window->SetJobFunction(job.Function());
    window->OnInitDialog();
    window->show();
    window->OnExecute();
    ASSERT_TRUE(window->Running());

    const std::string refusal = ResourceString(130);
    const std::function<void()> closers[] = {
        [&] { window->close(); },                                // close box, Alt+F4
        [&] { QTest::keyClick(window.get(), Qt::Key_Escape); },  // Escape
        [&] {
            window->Controls().end->setEnabled(true);
            window->Controls().end->click();
        },  // button 1
        [&] { window->reject(); },
    };
    for (const auto& close : closers) {
        m_messages.clear();
        close();
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].first, refusal);
        EXPECT_EQ(m_messages[0].second, MessageIcon::kError);
        EXPECT_TRUE(window->isVisible());
    }

    job.release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));
    m_messages.clear();
    window->close();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(job.runs.load(), 1);
}

TEST_F(MainWindowTest, CancelSetsTheFlagOnceAndTheNextJobStartsCleared) {
    auto window = MakeWindow({"-autodetect", "off", "-indir", m_home / "in"});
    auto job = std::make_unique<HeldJob>();
    window->SetJobFunction(job->Function());
    window->OnInitDialog();
    window->Controls().cancel->click();  // no job: nothing happens
    EXPECT_FALSE(m_cancel.load());
    window->Controls().execute->click();
    ASSERT_TRUE(window->Controls().cancel->isEnabled());
    window->Controls().cancel->click();
    EXPECT_TRUE(m_cancel.load());
    EXPECT_FALSE(window->Controls().cancel->isEnabled());
    // Execute again while the job runs starts nothing.
    window->Controls().execute->click();
    job->release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));
    EXPECT_EQ(job->runs.load(), 1);

    // The next job starts with the flag cleared.
    auto next = std::make_unique<HeldJob>();
    window->SetJobFunction(next->Function());
    window->Controls().execute->click();
    EXPECT_FALSE(m_cancel.load());
    next->release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return !window->JobThreadAlive(); }));
    EXPECT_EQ(next->runs.load(), 1);
}

TEST_F(MainWindowTest, OnlyTheFourCountersAreWrittenWhenTheWindowEnds) {
    const std::string before =
        "; kept as it is\n[ProgramData]\nindir=/cards/\nnaming=%Y\nm_counter_exec=41\n"
        "m_counter_byday=5\nm_last_exec=0\n[ProgramData2]\nbMiniSize=0\n";
    WriteSettings(before);
    auto window = MakeWindow();
    window->OnInitDialog();
    // Changes that only Save would write.
    window->Controls().sourceFolders->setText("/elsewhere/");
    window->Controls().naming->setText("%H");
    window->Controls().thumbnails->setChecked(true);
    window->accept();
    EXPECT_FALSE(window->isVisible());

    const std::string after = FileText(SettingsFile());
    std::istringstream lines(after);
    std::set<std::string> keys;
    for (std::string l; std::getline(lines, l);) {
        if (before.find(l + "\n") != std::string::npos) continue;
        keys.insert(l.substr(0, l.find('=')));
        if (l.rfind("m_counter_exec=", 0) == 0) {
            EXPECT_EQ(l, "m_counter_exec=42");
        }
        if (l.rfind("m_counter_byday=", 0) == 0) {
            EXPECT_EQ(l, "m_counter_byday=1");
        }
    }
    EXPECT_EQ(keys, (std::set<std::string>{"m_counter_exec", "m_counter_byday", "m_last_exec",
                                           "m_counter_odd"}))
        << after;
    EXPECT_NE(after.find("indir=/cards/\n"), std::string::npos);
    EXPECT_NE(after.find("; kept as it is\n"), std::string::npos);
}

// --- The command line ---

TEST_F(MainWindowTest, ABadOptionShowsItsMessageAndOpensTheWindowWithoutAJob) {
    HeldJob job;
    job.release.set_value();
    auto window = MakeWindow({"-indir", "/from/cli/", "-confirm", "yes", "-autoexec"});
    window->SetJobFunction(job.Function());
    window->OnInitDialog();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first, "Illegal Option Error:\n-confirm\nyes\n");
    EXPECT_FALSE(window->AutoExec());
    EXPECT_FALSE(window->Running());
    EXPECT_EQ(job.runs.load(), 0);
    EXPECT_EQ(window->Controls().status->text().toStdString(), ResourceString(107));
    // The option before the bad one changed the record; the controls were not refreshed.
    EXPECT_EQ(window->Settings().indir, "/from/cli/");
}

TEST_F(MainWindowTest, AutoexecRunsTheJobAtTheEndOfInitialisation) {
    HeldJob job;
    job.release.set_value();
    auto window = MakeWindow({"-autodetect", "off", "-indir", m_home / "in", "-autoexec"});
    window->SetJobFunction(job.Function());
    window->OnInitDialog();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(m_messages.empty());
    ASSERT_TRUE(WaitUntil([&] { return job.runs.load() == 1 && !window->JobThreadAlive(); }));
    EXPECT_EQ(window->Controls().sourceFolders->text().toStdString(), m_home / "in/");
}

TEST_F(MainWindowTest, ExecuteWithoutACardInAutomaticModeStartsNoJob) {
    HeldJob job;
    job.release.set_value();
    auto window = MakeWindow({"-autodetect", "on"});
    window->SetJobFunction(job.Function());
    window->OnInitDialog();
    window->Controls().execute->click();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].first, ResourceString(127));
    EXPECT_EQ(m_messages[0].second, MessageIcon::kError);
    EXPECT_EQ(job.runs.load(), 0);
}

TEST_F(MainWindowTest, F1RunsTheHelpCommandAndTheWindowIsAsDesigned) {
    auto window = MakeWindow();
    std::vector<std::string> opened;
    const DesktopOpener previous = SetDesktopOpener([&](const std::string& path, std::string*) {
        opened.push_back(path);
        return true;
    });
    window->OnInitDialog();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    SetDesktopOpener(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], HelpTarget(CurrentFolder().value_or(""), GetProgramFolder()));
    EXPECT_EQ(window->windowTitle(), "Tavio");
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->ConfirmList() && !window->ConfirmList()->Window()->isVisible());
    EXPECT_TRUE(window->NamingRulesWindow() && !window->NamingRulesWindow()->isVisible());
    EXPECT_EQ(window->Controls().namingHelp->toolTip().toStdString(), ResourceString(148));
}

TEST_F(MainWindowTest, TheSwatchShowsThePaddingColourOnlyForThePaddedMethod) {
    WriteSettings("[ProgramData]\nthumbpad=255\nb_thumb=1\nthumb_method=2\n");  // red
    auto window = MakeWindow();
    window->OnInitDialog();
    QWidget* swatch = window->Controls().padSwatch;
    const QPoint middle = swatch->rect().center();
    EXPECT_EQ(swatch->grab().toImage().pixelColor(middle), QColor(255, 0, 0));
    window->Controls().thumbMethod->setCurrentIndex(0);
    emit window->Controls().thumbMethod->activated(0);
    EXPECT_EQ(window->Settings().thumb_method, 0);
    EXPECT_EQ(swatch->grab().toImage().pixelColor(middle), QColor(192, 192, 192));
    EXPECT_FALSE(swatch->isEnabled());
}

TEST_F(MainWindowTest, ASecondStartBringsTheWindowBack) {
    auto window = MakeWindow();
    window->OnInitDialog();
    window->show();
    window->showMinimized();
    window->ShowFromAnotherStart();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
}

}  // namespace
}  // namespace tavio
