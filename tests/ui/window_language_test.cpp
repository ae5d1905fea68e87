// The window in the user's language: started under an English locale with the English
// libraries beside the program it shows their English texts, under a Japanese one the Japanese
// texts, and without the libraries Japanese in any locale.

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <optional>

#include "main_window_fixture.h"
#include "resources/resource_library.h"
#include "support/scoped_environment.h"
#include "ui/control_access.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

class WindowLanguage : public test::MainWindowFixture {
protected:
    // A program folder laid out as the packages lay it: the small Japanese library always, the
    // English ones when asked.
    fs::path Programs(bool english) {
        const fs::path folder = m_home / (english ? "programs-en" : "programs-ja");
        if (fs::exists(folder)) return folder;
        fs::create_directories(folder);
        fs::copy_file(TAVIO_SMALL_LIBRARY, folder / kSmallLayoutLibrary);
        if (english) {
            fs::copy_file(TAVIO_EN_LIBRARY, folder / kNormalLayoutLibraryEn);
            fs::copy_file(TAVIO_EN_SMALL_LIBRARY, folder / kSmallLayoutLibraryEn);
        }
        return folder;
    }
};

TEST_F(WindowLanguage, TitlesAndCaptionsFollowTheLocale) {
    const struct {
        const char* lcAll;
        const char* lang;
        bool libraries, mini;
        const char* execute;
        const char* sourceGroup;
        const char* optionsTitle;
        const char* rulesTitle;
        const char* webPageEntry;
    } cases[] = {
        {nullptr, "en_US.UTF-8", true, false, "&Copy", "Source", "Options", "Naming rules",
         "Tavio home page"},
        {nullptr, "en_US.UTF-8", true, true, "&Copy", "Source", "Options", "Naming rules",
         "Tavio home page"},
        {"C.UTF-8", "ja_JP.UTF-8", true, false, "&Copy", "Source", "Options", "Naming rules",
         "Tavio home page"},
        {nullptr, "ja_JP.UTF-8", true, false, "実行(&C)", "ファイル入力元", "オプション",
         "命名規則とは?", "Tavio のホームページ"},
        {"ja_JP.UTF-8", "en_US.UTF-8", true, true, "実行(&C)", "ファイル入力元", "オプション",
         "命名規則とは", "Tavio のホームページ"},
        {nullptr, "en_US.UTF-8", false, false, "実行(&C)", "ファイル入力元", "オプション",
         "命名規則とは?", "Tavio のホームページ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + c.lang +
                     (c.libraries ? " with" : " without") + " the libraries" +
                     (c.mini ? ", small" : ""));
        test::ScopedEnvironment all("LC_ALL",
                                    c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
        test::ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
        test::ScopedEnvironment lang("LANG", std::string(c.lang));
        AppResourceState state;
        SelectResourceLayout(state, Programs(c.libraries), c.mini, UserTextLanguage());
        const ResourceSet set = state.module.Set();
        EXPECT_EQ(set.FindDialog(102)->cx, c.mini && c.libraries ? 383 : 327);

        auto window = MakeWindow({}, &set);
        ASSERT_TRUE(window->Valid());
        std::vector<QString> titles;
        window->SetDialogRunner([&titles](QDialog& dialog) {
            titles.push_back(dialog.windowTitle());
            return int(QDialog::Rejected);
        });
        window->OnInitDialog();
        EXPECT_EQ(window->windowTitle(), "Tavio");
        EXPECT_EQ(FindControlAs<QPushButton>(window.get(), 1001)->text(),
                  QString::fromUtf8(c.execute));
        QStringList groups;
        for (auto* g : window->findChildren<QGroupBox*>())
            groups << g->title();
        EXPECT_TRUE(groups.contains(QString::fromUtf8(c.sourceGroup)))
            << groups.join("|").toStdString();
        window->RunCommand(1061);
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0], QString::fromUtf8(c.optionsTitle));
        ASSERT_NE(window->NamingRulesWindow(), nullptr);
        EXPECT_EQ(window->NamingRulesWindow()->windowTitle(), QString::fromUtf8(c.rulesTitle));
        EXPECT_EQ(state.texts.Get(126), c.execute[0] == '&' ? "Stopped" : "中止しました");
        // The menu of the window's background: its own entries come from the set too.
        QStringList entries;
        for (QMenu* menu : window->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                entries << action->text();
        EXPECT_TRUE(entries.contains(QString::fromUtf8(c.webPageEntry)))
            << entries.join("|").toStdString();
    }
}

}  // namespace
}  // namespace tavio
