#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/input_file.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

std::string OnlyEntry(const fs::path& folder) {
    std::string names;
    for (const auto& e : fs::directory_iterator(folder))
        names += (names.empty() ? "" : ",") + e.path().filename().string();
    return names;
}

TEST(TemporaryFile, EveryNameItMakesIsRecognisedAsTavios) {
    test::TempFolder tmp;
    const std::string targets[] = {
        "IMG_0001.JPG",
        "a",
        "with blank.and.dots.jpg",
        "写真 2026.JPG",
        std::string(250, 'n'),  // too long for a prefix and suffix: the short form is used
        ".hidden",
    };
    for (const std::string& name : targets) {
        TemporaryFile temp;
        ASSERT_TRUE(temp.Create(tmp / name)) << name;
        const std::string made = fs::path(temp.path()).filename().string();
        EXPECT_EQ(fs::path(temp.path()).parent_path(), tmp.path()) << name;
        EXPECT_EQ(made.front(), '.') << made;  // hidden
        EXPECT_TRUE(IsTavioTemporaryName(made)) << made;
        EXPECT_EQ(OnlyEntry(tmp.path()), made);
    }
    EXPECT_EQ(OnlyEntry(tmp.path()), "") << "a temporary file that was not renamed stays behind";
}

TEST(TemporaryFile, NoOtherNameIsTakenForOne) {
    const char* foreign[] = {
        "IMG_0001.JPG",
        "IMG_0001.JPG.tavio-tmp",         // not hidden
        "IMG_0001.JPG.aB3dE9.tavio-tmp",  // not hidden
        ".IMG_0001.JPG.aB3dE.tavio-tmp",  // five random characters
        ".IMG_0001.JPG.aB3dE9x.tavio-tmp",
        ".IMG_0001.JPG.aB-dE9.tavio-tmp",
        ".IMG_0001.JPG-aB3dE9.tavio-tmp",
        ".aB3dE9.tavio-tmp",  // no name before the random part
        "..aB3dE9.tavio-tmp",
        ".tavio-aB3dE.tavio-tmp",
        ".tavio-tmp",
        ".IMG_0001.JPG.aB3dE9.tavio-tmp.JPG",
        ".IMG_0001.JPG.aB3dE9.tavio-TMP",
        "lumex_exp_tavio.dat.tmp",
        "",
    };
    for (const char* name : foreign)
        EXPECT_FALSE(IsTavioTemporaryName(name)) << name;
    EXPECT_TRUE(IsTavioTemporaryName(".x.aB3dE9.tavio-tmp"));
    EXPECT_TRUE(IsTavioTemporaryName(".tavio-aB3dE9.tavio-tmp"));
}

TEST(TemporaryFile, RenameOverReplacesTheTargetInOneStep) {
    test::TempFolder tmp;
    const std::string target = tmp / "photo.jpg";
    ASSERT_TRUE(ReplaceFileContents(target, "old"));
    {
        TemporaryFile temp;
        ASSERT_TRUE(temp.Create(target));
        ASSERT_TRUE(WriteAll(temp.fd(), "new", 3));
        EXPECT_EQ(ReadWholeFile(target), "old");  // untouched until the rename
        ASSERT_TRUE(temp.RenameOver(target));
    }
    EXPECT_EQ(ReadWholeFile(target), "new");
    EXPECT_EQ(OnlyEntry(tmp.path()), "photo.jpg");

    TemporaryFile temp;
    ASSERT_TRUE(temp.Create(target));
    EXPECT_FALSE(temp.RenameOver(tmp / "no/such/folder/photo.jpg"));
    EXPECT_TRUE(fs::exists(temp.path())) << "kept for the destructor to remove";
}

TEST(TemporaryFile, ACreateInAMissingFolderFailsWithItsReason) {
    test::TempFolder tmp;
    TemporaryFile temp;
    errno = 0;
    EXPECT_FALSE(temp.Create(tmp / "missing/photo.jpg"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(temp.fd(), -1);
}

}  // namespace
}  // namespace tavio
