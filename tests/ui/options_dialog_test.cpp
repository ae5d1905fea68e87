// The options dialog: its slider conversions, what OK applies and Cancel keeps, the digit
// count while typing, and the Lumex folder picker.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <climits>

#include "main_window_fixture.h"
#include "progress/scene_view.h"
#include "ui/control_access.h"
#include "ui/options_dialog.h"
#include "ui/template_controls.h"
#include "ui/window_timers.h"

namespace tavio {
namespace {

// Checks how stored periods map to slider positions, then drives the options dialog from the main
// window's own button. Each dialog test goes through RunOptions: the window hands the dialog to a
// runner supplied by the test, `answer` works the controls, and button 1 is clicked only if it
// returns true. The outcome is then read from the window's settings, timers and scene, in two
// tests by comparing the whole record with an expected copy.
TEST(OptionSliders, PeriodsConvertToPositionsAndBackCutTowardZero) {
    struct Case {
        const char* name;
        PeriodScale scale;
        int period;    // stored
        int position;  // shown
        int applied;   // after OK
    } const cases[] = {
        {"strip default", kStripPeriodScale, 45, 14, 44},
        {"detection default", kDetectPeriodScale, 1500, 12, 1480},
        {"scene default", kScenePeriodScale, 16, 0, 16},
        {"detection below its scale", kDetectPeriodScale, 500, 0, 1000},
        {"strip right end", kStripPeriodScale, 216, 100, 216},
        {"detection right end", kDetectPeriodScale, 5000, 100, 5000},
        {"detection above its scale", kDetectPeriodScale, 9000, 100, 5000},
        {"largest stored period", kDetectPeriodScale, INT_MAX, 100, 5000},
        {"smallest stored period", kStripPeriodScale, INT_MIN, 0, 16},
        {"strip on a position", kStripPeriodScale, 216 - 100, 50, 116},
    };
    // The position is cut to a whole number, so a period between two positions comes back smaller.
    // A strip position is worth 2, starting at 16: 45 gives 29 / 2 = 14.5, shown as 14, which
    // returns as 16 + 28 = 44. A detection position is worth 40, starting at 1000: 1500 shows at
    // 12 and returns as 1480. Periods outside a scale stop at its ends, even INT_MIN and INT_MAX,
    // so the conversion must not overflow.
    for (const Case& k : cases) {
        const int position = SliderPosition(k.period, k.scale);
        EXPECT_EQ(position, k.position) << k.name;
        EXPECT_EQ(PeriodFromPosition(position, k.scale), k.applied) << k.name;
    }
}

// The options dialog as the main window opens it, answered by the test.
class OptionsDialogTest : public test::MainWindowFixture {
protected:
    // Opens the options dialog through button 1061; `answer` sees the dialog and says OK (true)
    // or Cancel.
    void RunOptions(CTavioDlg& window, const std::function<bool(CTavioOption&)>& answer) {
        bool ran = false;
        // The runner takes the place of the dialog's own event loop, so everything in `answer`
        // happens inside the click on the options button below.
        window.SetDialogRunner([&](QDialog& dialog) {
            ran = true;
            auto* options = qobject_cast<CTavioOption*>(&dialog);
            EXPECT_NE(options, nullptr);
            if (!options || !answer(*options)) return int(QDialog::Rejected);
            // Clicks the real OK button rather than just returning Accepted, so the dialog's own
            // handling of its controls runs.
            FindControlAs<QPushButton>(options, 1)->click();
            return options->result();
        });
        window.Controls().options->click();
        // Guards against a click that opened nothing, which would leave the checks in `answer`
        // unrun.
        EXPECT_TRUE(ran);
    }
};

TEST_F(OptionsDialogTest, OkAppliesEveryControlAndRestartsTheTimers) {
    m_cards = "/media/a/DCIM/";
    auto window = MakeWindow();
    window->OnInitDialog();
    ASSERT_EQ(window->Timers()->Period(WindowTimers::kStripScroll), 45);
    // Detection finds another card once the options are confirmed.
    m_cards = "/media/a/,/media/b/";
    // Copied before the dialog opens and changed below field by field, so comparing whole records
    // also catches a setting that OK altered unasked.
    JobSettings expected = window->Settings();
    RunOptions(*window, [](CTavioOption& d) {
        FindControlAs<QSlider>(&d, 1052)->setValue(100);
        FindControlAs<QSlider>(&d, 1057)->setValue(50);
        FindControlAs<QSlider>(&d, 1059)->setValue(70);
        FindControlAs<QSlider>(&d, 1060)->setValue(30);
        FindControlAs<QCheckBox>(&d, 1058)->setChecked(false);
        FindControlAs<QLineEdit>(&d, 1068)->setText("jpg, *.x ,nef");
        FindControlAs<QLineEdit>(&d, 1069)->setText("mov");
        FindControlAs<QLineEdit>(&d, 1072)->setText("-");
        FindControlAs<QLineEdit>(&d, 1071)->setText("4");
        FindControlAs<QRadioButton>(&d, 1080)->click();
        for (int id : {1083, 1085, 1089, 1096})
            FindControlAs<QCheckBox>(&d, id)->setChecked(true);
        return true;
    });
    // Position 100 is the right end of the detection scale, 5000; position 50 of the scene slider
    // is 16 + 50 * 2 = 116.
    expected.m_detect_time = 5000;
    expected.m_gl_time = 116;
    expected.m_picbar_time = 44;  // untouched: 45 shows at 14
    expected.m_jpeg_q = 70;
    expected.m_thumb_jpeg_q = 30;
    expected.m_bilinear = 0;
    expected.m_extensions = "JPG,NEF";
    expected.m_extensions_video = "MOV";
    expected.m_serialChar = "-";
    expected.m_serialColumn = 4;
    expected.m_ex_upper = 1;
    expected.m_SMARTREPLACE = expected.m_CHECK_LUMEX_SUPPORT = expected.m_ALWAYSSN =
        expected.m_CHECK_OTHERTHANDCIM = 1;
    EXPECT_EQ(window->Settings(), expected);
    // The timers run with the new periods, and the cards were looked for again.
    EXPECT_EQ(window->Timers()->Period(WindowTimers::kStripScroll), 44);
    EXPECT_EQ(window->Timers()->Period(WindowTimers::kCardDetection), 5000);
    EXPECT_EQ(window->Timers()->Period(WindowTimers::kSceneFrame), 116);
    EXPECT_EQ(window->CardDir(), m_cards);
    EXPECT_EQ(window->Controls().cardList->toPlainText().toStdString(), m_cards);
}

// Cancel must not round the stored periods: 500 lies below the detection scale and shows at
// position 0, which OK would store as 1000, yet the record and the timer keep 500. The lists
// differ because their normalised form reaches the record even without OK: "mov,,avi" loses its
// empty entry.
TEST_F(OptionsDialogTest, CancelKeepsTheSettingsExceptTheNormalisedLists) {
    WriteSettings(
        "[ProgramData]\nm_extensions=jpg, *.x ,png,\nm_extensions_video=mov,,avi\n"
        "m_detect_time=500\nm_picbar_time=45\nm_serialColumn=3\n");
    auto window = MakeWindow();
    window->OnInitDialog();
    JobSettings expected = window->Settings();
    RunOptions(*window, [](CTavioOption& d) {
        // The dialog shows the lists normalised; everything typed here is dropped.
        EXPECT_EQ(FindControlAs<QLineEdit>(&d, 1068)->text(), "JPG,PNG");
        EXPECT_EQ(FindControlAs<QLineEdit>(&d, 1069)->text(), "MOV,AVI");
        EXPECT_EQ(FindControlAs<QSlider>(&d, 1052)->value(), 0);
        EXPECT_EQ(FindControlAs<QLineEdit>(&d, 1071)->text(), "3");
        FindControlAs<QLineEdit>(&d, 1068)->setText("TIF");
        FindControlAs<QSlider>(&d, 1056)->setValue(100);
        FindControlAs<QCheckBox>(&d, 1074)->setChecked(false);
        return false;
    });
    expected.m_extensions = "JPG,PNG";
    expected.m_extensions_video = "MOV,AVI";
    EXPECT_EQ(window->Settings(), expected);
    EXPECT_EQ(window->Timers()->Period(WindowTimers::kCardDetection), 500);
}

TEST_F(OptionsDialogTest, TheDigitCountStaysWithinOneToSixWhileTyping) {
    auto window = MakeWindow();
    window->OnInitDialog();
    RunOptions(*window, [](CTavioOption& d) {
        auto* digits = FindControlAs<QLineEdit>(&d, 1071);
        struct Typed {
            const char* keys;
            const char* shown;
        } const cases[] = {{"9", "6"}, {"0", "1"}, {"5", "5"}, {"x", "1"}, {"-", "1"}};
        // Each case replaces the whole text, as the edit is selected before the key is typed. A
        // number out of range moves to the nearer end (9 to 6, 0 to 1), and a key that is no digit
        // leaves 1, not the 5 typed before it.
        for (const Typed& k : cases) {
            digits->selectAll();
            QTest::keyClicks(digits, k.keys);
            EXPECT_EQ(digits->text(), k.shown) << k.keys;
        }
        // Deleting the digit leaves the least count, not an empty edit.
        digits->selectAll();
        QTest::keyClick(digits, Qt::Key_Backspace);
        EXPECT_EQ(digits->text(), "1");
        // The arrows stop at the ends.
        auto* spin = FindControlAs<SpinArrows>(&d, 1070);
        spin->StepBy(10);
        EXPECT_EQ(digits->text(), "6");
        spin->StepBy(-10);
        EXPECT_EQ(digits->text(), "1");
        // From 1 up by 2 gives 3, the value OK must store.
        spin->StepBy(2);
        return true;
    });
    EXPECT_EQ(window->Settings().m_serialColumn, 3);
}

TEST_F(OptionsDialogTest, TheLumexFolderComesFromThePicker) {
    auto window = MakeWindow();
    window->OnInitDialog();
    std::vector<std::pair<std::string, std::string>> asked;  // title, initial folder
    std::string answer = "/srv/lumex";
    RunOptions(*window, [&](CTavioOption& d) {
        // The chooser returns `answer` as it is at the moment of the click, so one chooser serves
        // both the chosen folder and the cancelled picker.
        d.SetFolderChooser([&](QWidget* owner, const QString& title, const std::string& initial) {
            EXPECT_EQ(owner, &d);
            asked.emplace_back(title.toStdString(), initial);
            return answer;
        });
        // What was typed before the picker survives its refresh of the controls.
        FindControlAs<QLineEdit>(&d, 1072)->setText("#");
        FindControlAs<QPushButton>(&d, 1087)->click();
        EXPECT_EQ(FindControlAs<QLineEdit>(&d, 1086)->text(), "/srv/lumex");
        EXPECT_EQ(FindControlAs<QLineEdit>(&d, 1072)->text(), "#");
        answer.clear();  // a cancelled picker changes nothing
        FindControlAs<QPushButton>(&d, 1087)->click();
        EXPECT_EQ(FindControlAs<QLineEdit>(&d, 1086)->text(), "/srv/lumex");
        return true;
    });
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0],
              std::make_pair(std::string("入力元ディレクトリの追加"), std::string("/opt/Lumex")));
    EXPECT_EQ(asked[1].second, "/srv/lumex");
    EXPECT_EQ(window->Settings().m_EDIT_LUMEX_DIR, "/srv/lumex");
    EXPECT_EQ(window->Settings().m_serialChar, "#");
}

TEST_F(OptionsDialogTest, ClearingFlyingPicturesTurnsTheCameraToTheSources) {
    WriteSettings("[ProgramData]\nb_auto_detect=0\nb_manual_detect=1\nindir=/\n");
    auto window = MakeWindow();
    window->OnInitDialog();
    ASSERT_NE(window->Scene(), nullptr);
    const SceneState& scene = window->Scene()->State();
    // Confirms the dialog once with the box set to `flying` and tells whether the camera got a new
    // target. The old camera is copied first, as `scene` refers to the live state.
    const auto turned = [&](bool flying) {
        const SceneCamera before = scene.Camera();
        RunOptions(*window, [flying](CTavioOption& d) {
            FindControlAs<QCheckBox>(&d, 1074)->setChecked(flying);
            return true;
        });
        EXPECT_EQ(scene.FlyingPictures(), flying);
        return !(scene.Camera().target_centre == before.target_centre &&
                 scene.Camera().target_eye == before.target_eye);
    };
    // The order of the four calls matters, as each starts from the state the one before left: on
    // to on, on to off, off to off, off to on. Only the step from on to off may turn the camera,
    // and the first call relies on the pictures flying by default.
    EXPECT_FALSE(turned(true)) << "left on";
    EXPECT_TRUE(turned(false)) << "switched off";
    EXPECT_FALSE(turned(false)) << "left off";
    EXPECT_FALSE(turned(true)) << "switched on";
}

}  // namespace
}  // namespace tavio
