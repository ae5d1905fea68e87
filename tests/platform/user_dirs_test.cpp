#include "platform/user_dirs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

struct EntryCase {
    const char* name;
    const char* text;
    std::optional<std::string> expected;
};

TEST(UserDirs, ParsesEntriesOfUserDirsFile) {
    const EntryCase cases[] = {
        {"home relative", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
        {"absolute", "XDG_PICTURES_DIR=\"/data/photos/\"\n", "/data/photos"},
        {"home itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/u"},
        {"japanese name", "XDG_PICTURES_DIR=\"$HOME/ピクチャ\"\n", "/home/u/ピクチャ"},
        {"escaped quote", "XDG_PICTURES_DIR=\"$HOME/a\\\"b\"\n", "/home/u/a\"b"},
        {"last wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/u/B"},
        {"comment ignored", "# XDG_PICTURES_DIR=\"$HOME/No\"\n", std::nullopt},
        {"other key only", "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", std::nullopt},
        {"longer key not taken", "XDG_PICTURES_DIR2=\"$HOME/No\"\n", std::nullopt},
        {"relative rejected", "XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"$HOMEX is no home", "XDG_PICTURES_DIR=\"$HOMEX/p\"\n", std::nullopt},
        {"crlf and unquoted", "XDG_PICTURES_DIR=/srv/pics\r\n", "/srv/pics"},
        {"empty file", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseUserDirsEntry(c.text, "XDG_PICTURES_DIR", "/home/u"), c.expected) << c.name;
    }
}

TEST(UserDirs, FoldersFollowHomeAndConfigHome) {
    test::TempFolder home;
    test::ScopedEnvironment set_home("HOME", home.path().string());

    {
        test::ScopedEnvironment no_config("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(PersonalFolder(), home.path().string());
        EXPECT_EQ(LocalAppDataFolder(), home / ".config");
        // No user-dirs.dirs: the fall-backs.
        EXPECT_EQ(PicturesFolder(), home / "Pictures");
        EXPECT_EQ(VideosFolder(), home / "Videos");
    }
    {
        // Without a usable $HOME the password database names the home folder.
        test::ScopedEnvironment no_home("HOME", "relative");
        EXPECT_FALSE(PersonalFolder().empty());
        EXPECT_EQ(PersonalFolder().front(), '/');
        EXPECT_NE(PersonalFolder(), "relative");
    }
    {
        test::ScopedEnvironment relative_config("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(LocalAppDataFolder(), home / ".config");
    }

    test::ScopedEnvironment config("XDG_CONFIG_HOME", home / "cfg/");
    EXPECT_EQ(LocalAppDataFolder(), home / "cfg");
    std::filesystem::create_directories(home / "cfg");
    std::ofstream(home / "cfg/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/写真\"\n";
    EXPECT_EQ(PicturesFolder(), home / "写真");
    EXPECT_EQ(VideosFolder(), home / "Videos");
}

}  // namespace
}  // namespace tavio
