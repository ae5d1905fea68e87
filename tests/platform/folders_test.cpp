/*
 * Runs the folder and file status helpers against real files in temporary folders. Some tests
 * change the working folder, which belongs to the whole process; they collect their results first,
 * change back, and only then assert. The status tests compare snapshots taken by ReadFileStatus,
 * which IsSameFile uses to tell whether two paths lead to one file.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/file_status.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

// The order of the rows matters: the second "a/b/c/" succeeds only as a repeat of the first. A
// regular file blocks the chain both as a middle part and as the last one, and it must survive the
// attempt as a file.
TEST(Folders, CreateFolderChainMakesEveryMissingPrefix) {
    test::TempFolder tmp;
    std::ofstream(tmp / "file") << "x";
    fs::create_directories(tmp / "old");
    std::ofstream(tmp / "old/keep") << "kept";

    struct Case {
        std::string path;
        bool expected;
    };
    const Case cases[] = {
        {tmp / "a/b/c/", true},
        {tmp / "a/b/c/", true},  // all there already
        {tmp / "x/y", true},     // the last part without "/" is a folder too
        {tmp / "p//q/", true},   // doubled separator
        {tmp / "old/new/", true},
        {tmp / "file/sub/", false},  // a file on the way
        {tmp / "file", false},
        {"/", true},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreateFolderChain(c.path), c.expected) << c.path;
        if (c.expected) {
            EXPECT_TRUE(fs::is_directory(c.path)) << c.path;
        }
    }
    EXPECT_TRUE(fs::is_directory(tmp / "p/q"));
    // Existing folders are left alone, with their content.
    std::ifstream kept(tmp / "old/keep");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(fs::is_regular_file(tmp / "file"));
}

TEST(Folders, CurrentAndExecutable) {
    test::TempFolder tmp;
    const fs::path before = fs::current_path();
    fs::current_path(tmp.path());
    auto current = CurrentFolder();
    fs::current_path("/");
    auto root = CurrentFolder();
    // Restored before the ASSERT below, which would leave the function at once and strand later
    // tests in another folder.
    fs::current_path(before);
    ASSERT_TRUE(current);
    // The system reports the working folder with symbolic links resolved, so the expected path
    // needs canonical() too.
    EXPECT_EQ(*current, fs::canonical(tmp.path()).string());
    EXPECT_EQ(root, std::optional<std::string>("/"));

    const std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    // Ties the test to the name of the test binary; renaming that target breaks it.
    EXPECT_EQ(fs::path(exe).filename(), "tavio_tests");
}

TEST(Folders, CurrentFolderThatWasRemovedIsUnknown) {
    test::TempFolder tmp;
    const fs::path before = fs::current_path();
    fs::create_directories(tmp / "gone");
    fs::current_path(tmp / "gone");
    // Linux lets a process remove the folder it is working in, after which the folder has no path
    // to report.
    fs::remove(tmp / "gone");
    auto current = CurrentFolder();
    fs::current_path(before);
    EXPECT_FALSE(current) << *current;
}

TEST(FileStatus, ReportsKindSizeTimeAndIdentity) {
    test::TempFolder tmp;
    const std::string file = tmp / "photo.jpg";
    std::ofstream(file) << "0123456789";
    // A sparse file past 4 GiB: the size must not be cut to 32 bits.
    const std::string big = tmp / "big.mts";
    std::ofstream(big).close();
    fs::resize_file(big, (std::uint64_t{1} << 32) + 5);
    // Set after the content is written, since writing would move the time again.
    fs::last_write_time(file, fs::file_time_type::clock::from_sys(
                                  std::chrono::sys_seconds(std::chrono::seconds(1700000000))));

    FileStatus st = ReadFileStatus(file);
    EXPECT_TRUE(st.exists);
    EXPECT_EQ(st.error, 0);
    EXPECT_TRUE(st.is_regular);
    EXPECT_FALSE(st.is_directory);
    EXPECT_EQ(st.size, 10u);
    EXPECT_EQ(st.modified, 1700000000);
    EXPECT_NE(st.inode, 0u);

    // Cut to 32 bits, this size would read as 5.
    EXPECT_EQ(ReadFileStatus(big).size, (std::uint64_t{1} << 32) + 5);

    FileStatus dir = ReadFileStatus(tmp.path());
    EXPECT_TRUE(dir.exists);
    EXPECT_TRUE(dir.is_directory);

    FileStatus missing = ReadFileStatus(tmp / "none");
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(ReadFileStatus("").exists);

    fs::create_hard_link(file, tmp / "link.jpg");
    // st was taken before the link was made, so the match has to rest on the file's identity and
    // not on its path.
    EXPECT_TRUE(IsSameFile(st, ReadFileStatus(tmp / "link.jpg")));
    EXPECT_TRUE(IsSameFile(st, ReadFileStatus(tmp / "./photo.jpg")));
    EXPECT_FALSE(IsSameFile(st, ReadFileStatus(big)));
    // Two failed lookups must not match, or any two missing files would pass for one.
    EXPECT_FALSE(IsSameFile(missing, missing));
}

TEST(Folders, ProgramFolderIsTheExecutablesFolderWithSlash) {
    // The path is cut after its last slash, so a program in the root yields "/" and an empty path
    // stays empty.
    EXPECT_EQ(ProgramFolderOf("/opt/Tavio/bin/tavio"), "/opt/Tavio/bin/");
    EXPECT_EQ(ProgramFolderOf("/tavio"), "/");
    EXPECT_EQ(ProgramFolderOf(""), "");

    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder + "tavio_tests"));
}

}  // namespace
}  // namespace tavio
