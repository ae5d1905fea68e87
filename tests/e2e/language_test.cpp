// tavio-cli speaks the language of the user's locale where the English resource libraries lie
// beside it, and Japanese, the designed texts, in a Japanese locale or without them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_driver.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;

// A program folder of this test's own: tavio-cli, its tool and, when asked, the English
// libraries, as the packages lay them out.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        card = world.Path("card");
        if (!MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
    }
    fs::path Programs(bool english) {
        const fs::path folder = world.Path(english ? "programs-en" : "programs-ja");
        if (fs::exists(folder)) return folder;
        fs::create_directories(folder);
        const fs::path built = fs::path(TAVIO_CLI).parent_path();
        for (const char* name : {"tavio-cli", "jpgrotw", "tavio_jp_small.so", "tavio_exiv2.so"})
            if (fs::exists(built / name)) fs::copy_file(built / name, folder / name);
        if (english) {
            fs::copy_file(TAVIO_EN_LIBRARY, folder / "tavio_en.so");
            fs::copy_file(TAVIO_EN_SMALL_LIBRARY, folder / "tavio_en_small.so");
        }
        return folder;
    }
    CliWorld::Result Run(const fs::path& programs,
                         const std::vector<std::pair<std::string, std::string>>& locale,
                         const std::string& tag, std::vector<std::string> args = {}) {
        SpawnOptions options = world.Options(tag);
        for (auto& [name, value] : options.environment)
            if (name == "LC_ALL") value.clear();  // unset unless the case sets it
        for (const auto& [name, value] : locale) {
            bool set = false;
            for (auto& entry : options.environment)
                if (entry.first == name) entry.second = value, set = true;
            if (!set) options.environment.emplace_back(name, value);
        }
        if (args.empty())
            args = {"-autodetect", "off",
                    "-indir",      world.Folder("card/DCIM"),
                    "-outdir",     world.Folder("out-" + tag),
                    "-ow_addsn"};
        CliWorld::Result result;
        if (const auto exit = RunToEnd((programs / "tavio-cli").string(), args, options,
                                       std::chrono::seconds(120))) {
            result.finished = true;
            result.code = exit->exited ? exit->code : -1;
        }
        result.out = ReadTextFile(options.output_path);
        result.err = ReadTextFile(options.error_path);
        return result;
    }

    CliWorld world;
    fs::path card;
};

TEST_F(LanguageTest, TheSummaryFollowsTheLocaleWhereTheEnglishLibrariesAre) {
    const std::string english =
        "Finished\nCopied 7, originals deleted 0, thumbnails 0, rotated 0, errors 0\n";
    const std::string japanese =
        "終了しました\n正常7個 元ファイル削除0個 サムネイル0個 回転0個 エラー0個\n";
    const struct {
        const char* name;
        bool libraries;
        int mini;
        std::vector<std::pair<std::string, std::string>> locale;
        bool inEnglish;
    } cases[] = {
        {"en-all", true, 0, {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, true},
        {"en-small", true, 1, {{"LANG", "en_GB.UTF-8"}}, true},
        {"c-locale", true, 0, {{"LANG", "C.UTF-8"}}, true},
        {"messages", true, 0, {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, true},
        {"ja-all", true, 0, {{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, false},
        {"ja-lang", true, 1, {{"LANG", "ja_JP.UTF-8"}}, false},
        {"no-library", false, 0, {{"LANG", "en_US.UTF-8"}}, false},
        {"no-library-small", false, 1, {{"LANG", "en_US.UTF-8"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.WriteSettings({});
        fs::create_directories(world.SettingsFile().parent_path());
        {
            std::ofstream ini(world.SettingsFile(), std::ios::app);
            ini << "[ProgramData2]\nbMiniSize=" << c.mini << "\n";
        }
        const auto r = Run(Programs(c.libraries), c.locale, c.name);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        const std::string& want = c.inEnglish ? english : japanese;
        EXPECT_NE(r.out.find(want), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(c.inEnglish ? japanese : english), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.inEnglish ? "Preparing..." : "準備しています..."),
                  std::string::npos);
        EXPECT_NE(r.out.find(c.inEnglish ? "\nSerial numbers added: 1, to thumbnails 0"
                                         : "\n同名のためシリアル番号付加1個"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(FilesBelow(world.Path("out-" + std::string(c.name))).size(), 7u);
    }
}

// A job the start check refuses says why in the same language.
TEST_F(LanguageTest, RefusalsFollowTheLocaleToo) {
    const struct {
        const char* lang;
        const char* refusal;
    } cases[] = {
        {"en_US.UTF-8",
         "tavio-cli: The output folder must be an absolute path starting with /: [relative/]\n"},
        {"ja_JP.UTF-8",
         "tavio-cli: 出力ディレクトリは / で始まる絶対パスで指定してください: [relative/]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        world.WriteSettings({{"outdir", "relative/"}});
        const auto r = Run(Programs(true), {{"LANG", c.lang}}, std::string("refused-") + c.lang,
                           {"-autodetect", "off", "-indir", world.Folder("card/DCIM")});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.refusal);
    }
}

}  // namespace
}  // namespace tavio::test
