#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/faulty_disk.h"
#include "support/files.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, CreatesAndReplacesWithoutLeavingTemporaries) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    ASSERT_TRUE(ReplaceFileContents(path, "[ProgramData]\nnaming=a\n"));
    EXPECT_EQ(test::ReadTextFile(path), "[ProgramData]\nnaming=a\n");

    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(ReplaceFileContents(path, "x"));
    EXPECT_EQ(test::ReadTextFile(path), "x");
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
    EXPECT_FALSE(ReplaceFileContents(tmp / "missing/Tavio.ini", "x"));
    EXPECT_FALSE(fs::exists(tmp / "missing"));
    EXPECT_FALSE(ReplaceFileContents(tmp.Folder(), "x"));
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

// Where the file may be a photo's only copy, its new name must reach the disk: a folder that
// cannot be flushed after the rename is a failure, with the reason.
TEST(AtomicFile, AFolderThatCannotBeFlushedAfterTheRenameIsReported) {
    test::TempFolder tmp;
    const std::string path = tmp / "photo.jpg";
    const std::string folder = tmp.path().string();
    test::FaultyDisk disk;
    disk.sync_fault = [&](const std::string& synced) { return synced == folder ? EIO : 0; };
    std::string error;
    const bool replaced = ReplaceFileContents(path, reinterpret_cast<const std::uint8_t*>("new"), 3,
                                              true, &error, disk);
    EXPECT_FALSE(replaced);
    EXPECT_NE(error.find("cannot flush its folder " + folder + ": " + std::strerror(EIO)),
              std::string::npos)
        << error;
    // Not durable, the folder is never flushed and nothing is reported.
    disk.sync_fault = [](const std::string&) { return EIO; };
    EXPECT_TRUE(ReplaceFileContents(path, reinterpret_cast<const std::uint8_t*>("x"), 1, false,
                                    &error, disk));
}

TEST(AtomicFile, FollowsASymbolicLinkToItsTarget) {
    test::TempFolder tmp;
    fs::create_directories(tmp / "dotfiles");
    std::ofstream(tmp / "dotfiles/Tavio.ini") << "old";
    fs::create_symlink(tmp / "dotfiles/Tavio.ini", tmp / "Tavio.ini");
    ASSERT_TRUE(ReplaceFileContents(tmp / "Tavio.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(tmp / "Tavio.ini"));
    EXPECT_EQ(test::ReadTextFile(tmp / "dotfiles/Tavio.ini"), "new");
}

}  // namespace
}  // namespace tavio
