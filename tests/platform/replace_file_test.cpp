#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/platform_scoped.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AtomicFile, CreatesAndReplacesWithoutLeavingTemporaries) {
    test::TempFolder tmp;
    ASSERT_TRUE(tmp.ok());
    const std::string path = tmp / "Tavio.ini";
    ASSERT_TRUE(ReplaceFileContents(path, "[ProgramData]\nnaming=a\n"));
    EXPECT_EQ(ReadAll(path), "[ProgramData]\nnaming=a\n");

    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(ReplaceFileContents(path, "x"));
    EXPECT_EQ(ReadAll(path), "x");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_TRUE(ReplaceFileContents(path, ""));
    EXPECT_EQ(fs::file_size(path), 0u);

    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, FailureLeavesTheFileAsItWas) {
    test::TempFolder tmp;
    ASSERT_TRUE(tmp.ok());
    EXPECT_FALSE(ReplaceFileContents(tmp / "missing/Tavio.ini", "x"));
    EXPECT_FALSE(fs::exists(tmp / "missing"));
    EXPECT_FALSE(ReplaceFileContents(tmp.path() + "/", "x"));
    EXPECT_FALSE(ReplaceFileContents("", "x"));

    // A folder in the way of the name: nothing is replaced, no temporary is left.
    fs::create_directories(tmp / "Tavio.ini");
    EXPECT_FALSE(ReplaceFileContents(tmp / "Tavio.ini", "x"));
    EXPECT_TRUE(fs::is_directory(tmp / "Tavio.ini"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, FollowsASymbolicLinkToItsTarget) {
    test::TempFolder tmp;
    ASSERT_TRUE(tmp.ok());
    fs::create_directories(tmp / "dotfiles");
    std::ofstream(tmp / "dotfiles/Tavio.ini") << "old";
    fs::create_symlink(tmp / "dotfiles/Tavio.ini", tmp / "Tavio.ini");
    ASSERT_TRUE(ReplaceFileContents(tmp / "Tavio.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(tmp / "Tavio.ini"));
    EXPECT_EQ(ReadAll(tmp / "dotfiles/Tavio.ini"), "new");
}

}  // namespace
}  // namespace tavio
