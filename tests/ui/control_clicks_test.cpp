// The main window as a mouse drives it: a click lands on the control under the pointer, in both
// layouts, whatever group box surrounds the control.

#include <QColor>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layout_params.h"
#include "main_window_fixture.h"
#include "resources/resource_library.h"
#include "ui/control_access.h"
#include "ui/folder_picker.h"
#include "ui/template_controls.h"

namespace tavio {
namespace {

using test::WaitUntil;

// A main window of either layout whose folder and colour pickers only count their calls.
class ControlClicks : public test::MainWindowFixture,
                      public ::testing::WithParamInterface<test::LayoutParam> {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::LoadLayout(m_module, GetParam()));
        // Manual mode, so that a click on 1035 changes something; thumbnails padded, so that
        // the swatch 1095 is enabled.
        WriteSettings(
            "[ProgramData]\nb_auto_detect=0\nb_manual_detect=1\nb_thumb=1\nthumb_method=2\n"
            "m_glPicture=0\n");
        m_set.emplace(m_module.Set());
        m_window = MakeWindow({}, &*m_set);
        m_window->SetColourPicker([this](QWidget*, const QColor& current) {
            ++m_colourPicks;
            return current;
        });
        m_previousPicker = SetFolderPicker([this](QWidget*, const QString&, const std::string&) {
            ++m_folderPicks;
            return std::string();
        });
        m_window->OnInitDialog();
    }
    void TearDown() override { SetFolderPicker(m_previousPicker); }

    QRadioButton* Radio(int id) { return FindControlAs<QRadioButton>(m_window.get(), id); }

    // What a click on each control must do, checked after the click.
    struct Target {
        int id;
        std::function<bool()> done;
    };
    std::vector<Target> Targets() {
        QDialog* rules = m_window->NamingRulesWindow();
        return {
            {1035, [this] { return Radio(1035)->isChecked(); }},
            {1036, [this] { return Radio(1036)->isChecked(); }},
            {1049, [this] { return m_folderPicks == 1; }},
            {1095, [this] { return m_colourPicks == 1; }},
            // Last: the naming-rules window it opens may lie over the others.
            {1092, [rules] { return rules && rules->isVisible(); }},
        };
    }

    // Shows the window and checks the state that the clicks must change.
    void ShowWindow() {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_TRUE(Radio(1036)->isChecked());
        ASSERT_TRUE(FindControl(m_window.get(), 1095)->isEnabled());
    }

    ResourceModule m_module;
    std::optional<ResourceSet> m_set;
    std::unique_ptr<CTavioDlg> m_window;
    FolderPicker m_previousPicker;
    int m_colourPicks = 0;
    int m_folderPicks = 0;
};

INSTANTIATE_TEST_SUITE_P(AllLayouts, ControlClicks, ::testing::ValuesIn(test::kLayoutParams),
                         test::LayoutParamName);

// The window as it runs, with its drawing surfaces in place: the widget under the centre of
// every visible numbered control is that control or a part of it.
TEST_P(ControlClicks, EveryVisibleControlOfTheWindowTakesThePressAtItsCentre) {
    const TavioDialog& tpl = *m_set->FindDialog(102);
    for (int i = 0; i < tpl.control_count; ++i) {
        const TavioControl& c = tpl.controls[i];
        if (c.id == TAVIO_ID_STATIC) continue;
        QWidget* w = FindControl(m_window.get(), c.id);
        ASSERT_NE(w, nullptr) << c.id;
        if (w->isHidden()) continue;
        QWidget* hit = m_window->childAt(w->geometry().center());
        EXPECT_TRUE(hit == w || w->isAncestorOf(hit))
            << "the centre of " << c.id << " belongs to "
            << (hit ? hit->metaObject()->className() : "nothing") << " "
            << (hit ? ControlId(hit) : 0);
    }
}

// Clicks delivered to the window as the window system delivers them: Qt finds the control
// under the pointer itself.
TEST_P(ControlClicks, ClicksOnTheWindowReachTheControlsInGroupBoxes) {
    ShowWindow();
    QWindow* handle = m_window->windowHandle();
    ASSERT_NE(handle, nullptr);
    for (const Target& t : Targets()) {
        QWidget* w = FindControl(m_window.get(), t.id);
        QTest::mouseClick(handle, Qt::LeftButton, {}, w->mapTo(m_window.get(), w->rect().center()));
        EXPECT_TRUE(WaitUntil(t.done, 2000)) << "a click on " << t.id << " did nothing";
    }
}

// The same clicks made by a pointer on an X server (xdotool), without a window manager. Runs
// under xvfb-run on the xcb platform (its own CTest entry); elsewhere it is skipped.
TEST_P(ControlClicks, PointerClicksOnAnXServerReachTheControls) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (QGuiApplication::platformName() != QLatin1String("xcb") || xdotool.isEmpty())
        GTEST_SKIP() << "needs the xcb platform and xdotool";
    ShowWindow();
    for (const Target& t : Targets()) {
        QWidget* w = FindControl(m_window.get(), t.id);
        const QPoint at = w->mapToGlobal(w->rect().center());
        QProcess click;
        click.start(xdotool, {"mousemove", "--sync", QString::number(at.x()),
                              QString::number(at.y()), "click", "1"});
        ASSERT_TRUE(click.waitForStarted());
        // The window keeps handling events while the pointer moves and clicks.
        ASSERT_TRUE(WaitUntil([&] { return click.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(click.exitCode(), 0) << click.readAllStandardError().toStdString();
        EXPECT_TRUE(WaitUntil(t.done, 3000)) << "a pointer click on " << t.id << " did nothing";
    }
}

}  // namespace
}  // namespace tavio
