// The About box, the window-size dialog and the naming-rules window, opened from the main
// window.

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/settings.h"
#include "main_window_fixture.h"
#include "progress/scene_view.h"
#include "ui/about_dialog.h"
#include "ui/control_access.h"
#include "ui/naming_rules_window.h"
#include "ui/options_dialog.h"
#include "ui/window_size_dialog.h"

namespace tavio {
namespace {

// Each dialog finds every control its code uses, in both layouts.
TEST(SmallDialogs, EveryDialogIsCompleteInBothLayouts) {
    ResourceModule small;
    std::string error;
    ASSERT_TRUE(small.LoadLibrary(TAVIO_SMALL_LIBRARY, &error)) << error;
    for (const ResourceSet& set : {AppResources().module.Set(), small.Set()}) {
        EXPECT_TRUE(CTavioOption(set, OptionValues{}).Valid());
        EXPECT_TRUE(CAboutDlg(set).Valid());
        EXPECT_TRUE(CWsDlg(set).Valid());
        EXPECT_TRUE(CNamigRulesDlg(set).Valid());
    }
}

class SmallDialogsTest : public test::MainWindowFixture {
protected:
    std::string SettingsText() const {
        std::ifstream in(SettingsFile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SmallDialogsTest, TheWindowSizeChoiceIsWrittenAtOnce) {
    WriteSettings("[ProgramData]\nm_jpeg_q=80\n");
    int miniSize = 0;
    auto window = MakeWindow();
    // The fixture's start has no application; this one tells the window the app's choice.
    MainWindowStart start{AppResources().module.Set(), SettingsFile(), {}, &m_cancel, &miniSize};
    window = std::make_unique<CTavioDlg>(start);
    window->OnInitDialog();
    struct Step {
        bool check;
        bool ok;
        int shownBefore;
        int after;
    } const steps[] = {{true, false, 0, 0}, {true, true, 0, 1}, {false, true, 1, 0}};
    for (const Step& k : steps) {
        int shown = -1;
        window->SetDialogRunner([&](QDialog& d) {
            auto* box = FindControlAs<QCheckBox>(&d, 1090);
            shown = box->isChecked();
            box->setChecked(k.check);
            FindControlAs<QPushButton>(&d, k.ok ? 1 : 2)->click();
            return d.result();
        });
        window->RunCommand(81);
        EXPECT_EQ(shown, k.shownBefore);
        EXPECT_EQ(miniSize, k.after);
        EXPECT_EQ(LoadWindowSize(SettingsFile()), k.after);
    }
    // Only the window-size key was written; the rest of the file is as it was.
    EXPECT_EQ(LoadSettings(SettingsFile(), JobSettings{}).m_jpeg_q, 80);
    EXPECT_NE(SettingsText().find("[ProgramData2]\nbMiniSize=0"), std::string::npos)
        << SettingsText();
}

TEST_F(SmallDialogsTest, TheAboutBoxShowsTheVersionAfterTheSceneCaption) {
    auto window = MakeWindow();
    window->OnInitDialog();
    std::string caption, version;
    window->SetDialogRunner([&](QDialog& d) {
        window->Scene()->State().Advance();  // the frame takes the caption over
        caption = window->Scene()->State().Caption();
        version = FindControlAs<QLineEdit>(&d, 1088)->text().toStdString();
        return int(QDialog::Accepted);
    });
    window->RunCommand(16);
    EXPECT_EQ(caption, "1.51");
    EXPECT_EQ(version, "Tavio(x64) 1.60 Build Jan 30 2023 20:47:59");
}

TEST_F(SmallDialogsTest, TheNamingRulesWindowOnlyHides) {
    auto window = MakeWindow();
    window->OnInitDialog();
    window->show();
    QPointer<QDialog> rules = window->NamingRulesWindow();
    ASSERT_TRUE(rules);
    EXPECT_FALSE(rules->isVisible());
    auto* text = FindControlAs<QPlainTextEdit>(rules, 1091);
    const std::function<void()> hides[] = {
        [&] { rules->close(); },
        [&] { QTest::keyClick(text, Qt::Key_Return); },
        [&] { QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier); },
        [&] { QTest::keyClick(text, Qt::Key_Escape); },
    };
    for (const auto& hide : hides) {
        rules->showNormal();
        hide();
        QCoreApplication::processEvents();
        ASSERT_TRUE(rules) << "hidden, never destroyed";
        EXPECT_FALSE(rules->isVisible());
        EXPECT_TRUE(window->isVisible());
    }
}

}  // namespace
}  // namespace tavio
