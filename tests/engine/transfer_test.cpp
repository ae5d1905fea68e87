#include <gtest/gtest.h>

#include <fstream>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/transfer.h"
#include "platform/file_ops.h"
#include "support/fake_time.h"
#include "support/faulty_disk.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::ListFolder;
using test::ReadTextFile;
using test::TempFolder;
using test::WriteTextFile;

// A disk that a case arms with its faults, and waits recorded instead of slept.
struct FaultyWorld {
    test::FaultyDisk disk;
    test::FakeTime time;

    CopyResult Copy(const std::string& source, const std::string& target,
                    CopyOptions options = {}) {
        options.disk = &disk;
        return CopyOneFile(source, target, options, time.sleeper());
    }
    std::vector<std::chrono::milliseconds> Waits() const { return time.Waits(); }
};

fs::perms PermsOf(const std::string& path) {
    return fs::status(path).permissions();
}

TEST(MakeFolders, CreatesOnlyFoldersFollowedByASlash) {
    TempFolder dir;
    EXPECT_TRUE(MakeFolders(dir / "a/b/c/"));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));

    EXPECT_TRUE(MakeFolders(dir / "x/y"));
    EXPECT_TRUE(fs::is_directory(dir / "x"));
    EXPECT_FALSE(fs::exists(dir / "x/y"));

    // A multi-byte name is one folder (表 is 0x95 0x5C in code page 932; UTF-8 has no "/").
    EXPECT_TRUE(MakeFolders(dir / "表示/写真/"));
    EXPECT_EQ(ListFolder(dir / "表示"), "写真");
}

TEST(MakeFolders, ExistingFolderIsTrueExistingFileIsFalse) {
    TempFolder dir;
    EXPECT_TRUE(MakeFolders(dir.Folder()));
    WriteTextFile(dir / "file", "x");
    EXPECT_FALSE(MakeFolders(dir / "file"));
    EXPECT_EQ(ListFolder(dir.path().string()), "file");
}

TEST(CopyOneFile, CopiesBytesTimeAndMakesAReadOnlyCopyWritable) {
    // The kernel's copy, and the plain read/write loop (forced by a fault that never fires).
    for (const bool plain_loop : {false, true}) {
        SCOPED_TRACE(plain_loop);
        TempFolder dir;
        FaultyWorld world;
        if (plain_loop)
            world.disk.write_fault = test::FaultyDisk::WriteFault{~std::uint64_t{0}, EIO};
        const std::string source = dir / "card/IMG_0001.JPG";
        const std::string data = test::PseudoRandomBytes(3 * 1024 * 1024 + 17, 1);
        WriteTextFile(source, data);
        test::SetFileTime(source, 1'600'000'000);
        fs::permissions(source, fs::perms::owner_read | fs::perms::group_read);

        const std::string target = dir / "out/IMG_0001.JPG";
        fs::create_directories(dir / "out");
        ASSERT_TRUE(world.Copy(source, target));
        EXPECT_EQ(ReadTextFile(target), data);
        EXPECT_EQ(test::FileTimeOf(target), 1'600'000'000);
        EXPECT_NE(PermsOf(target) & fs::perms::owner_write, fs::perms::none);
        EXPECT_NE(PermsOf(target) & fs::perms::group_read, fs::perms::none);
        EXPECT_EQ(PermsOf(source) & fs::perms::owner_write, fs::perms::none);
        EXPECT_EQ(ListFolder(dir / "out"), "IMG_0001.JPG");
    }
}

TEST(CopyOneFile, ReplacesAnExistingTarget) {
    TempFolder dir;
    WriteTextFile(dir / "src.JPG", "new bytes");
    WriteTextFile(dir / "out/a.JPG", "old bytes, longer than the new ones");
    ASSERT_TRUE(CopyOneFile(dir / "src.JPG", dir / "out/a.JPG"));
    EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), "new bytes");
    EXPECT_EQ(ListFolder(dir / "out"), "a.JPG");
}

TEST(CopyOneFile, RefusesEveryFormOfTheSourceItself) {
    TempFolder dir;
    WriteTextFile(dir / "DCIM/A.JPG", "picture");
    fs::create_hard_link(dir / "DCIM/A.JPG", dir / "DCIM/link.JPG");
    for (const std::string& target :
         {dir / "DCIM/A.JPG", dir / "DCIM/../DCIM/./A.JPG", dir / "DCIM/link.JPG"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(CopyOneFile(dir / "DCIM/A.JPG", target));
        EXPECT_EQ(ReadTextFile(dir / "DCIM/A.JPG"), "picture");
        EXPECT_EQ(ListFolder(dir / "DCIM"), "A.JPG,link.JPG");
    }
}

// The clash decision found the name free; a file that took it before the copy was named (another
// program, a second job) is another photo and stays.
TEST(CopyOneFile, ACopyToANameFoundFreeNeverReplacesAFileThatAppearedThere) {
    TempFolder dir;
    WriteTextFile(dir / "src.JPG", "picture");
    test::SetFileTime(dir / "src.JPG", 1'600'000'123);
    WriteTextFile(dir / "out/a.JPG", "another photo");
    CopyOptions options;
    options.target_free = true;
    options.modified = 1'500'000'000;

    const CopyResult taken = CopyOneFile(dir / "src.JPG", dir / "out/a.JPG", options);
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.step, CopyStep::kRename);
    EXPECT_EQ(taken.error, EEXIST);
    EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), "another photo");
    EXPECT_EQ(ListFolder(dir / "out"), "a.JPG");

    const CopyResult free = CopyOneFile(dir / "src.JPG", dir / "out/b.JPG", options);
    ASSERT_TRUE(free.ok);
    EXPECT_EQ(ReadTextFile(dir / "out/b.JPG"), "picture");
    EXPECT_EQ(test::FileTimeOf(dir / "out/b.JPG"), 1'500'000'000);
    EXPECT_EQ(fs::hard_link_count(dir / "out/b.JPG"), 1u);
    EXPECT_EQ(ListFolder(dir / "out"), "a.JPG,b.JPG");
}

TEST(CopyOneFile, FailuresLeaveTheTargetFolderAsItWas) {
    TempFolder dir;
    WriteTextFile(dir / "src.JPG", "picture");
    fs::create_directories(dir / "out/folder.JPG");
    WriteTextFile(dir / "out/locked.JPG", "kept");
    fs::permissions(dir / "out/locked.JPG", fs::perms::owner_read);

    EXPECT_FALSE(CopyOneFile(dir / "missing.JPG", dir / "out/new.JPG"));
    EXPECT_FALSE(CopyOneFile(dir / "src.JPG", dir / "no/such/folder/a.JPG"));
    EXPECT_FALSE(CopyOneFile(dir / "src.JPG", dir / "out/folder.JPG"));
    EXPECT_FALSE(CopyOneFile(dir / "src.JPG", dir / "out/locked.JPG"));  // read-only target
    EXPECT_EQ(ReadTextFile(dir / "out/locked.JPG"), "kept");
    EXPECT_TRUE(fs::is_directory(dir / "out/folder.JPG"));
    EXPECT_EQ(ListFolder(dir / "out"), "folder.JPG,locked.JPG");
}

TEST(CopyOneFile, AWriteErrorHalfWayKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    TempFolder dir;
    FaultyWorld world;
    const std::string data = test::PseudoRandomBytes(4 * 1024 * 1024, 2);
    WriteTextFile(dir / "src.JPG", data);
    WriteTextFile(dir / "out/a.JPG", "the earlier import");
    for (int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        world.disk.write_fault = test::FaultyDisk::WriteFault{data.size() / 2, error};
        const CopyResult failed = world.Copy(dir / "src.JPG", dir / "out/a.JPG");
        EXPECT_FALSE(failed);
        EXPECT_EQ(failed.step, CopyStep::kData);
        EXPECT_EQ(failed.error, error);
        EXPECT_FALSE(world.Copy(dir / "src.JPG", dir / "out/b.JPG"));
        EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), "the earlier import");
        EXPECT_EQ(ListFolder(dir / "out"), "a.JPG");
    }
    world.disk.write_fault.reset();
    EXPECT_TRUE(world.Copy(dir / "src.JPG", dir / "out/a.JPG"));
    EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), data);
}

// A second Ctrl-C: the copy in progress stops between two blocks, the earlier target and the
// folder stay as they were. Already set, it stops the in-kernel copy before it starts.
TEST(CopyOneFile, AnAbandonedCopyStopsBetweenBlocksAndLeavesTheTargetAsItWas) {
    const std::string data = test::PseudoRandomBytes(4 * 1024 * 1024, 4);
    for (const bool slow_card : {true, false}) {
        SCOPED_TRACE(slow_card ? "read and write, abandoned after 3 blocks" : "kernel copy");
        TempFolder dir;
        WriteTextFile(dir / "src.JPG", data);
        WriteTextFile(dir / "out/a.JPG", "the earlier import");
        std::atomic<bool> abandon{!slow_card};
        int blocks = 0;
        FaultyWorld world;
        world.disk.pause = [&](std::chrono::milliseconds) {
            if (++blocks == 3) abandon = true;
        };
        if (slow_card)
            world.disk.slow_copy =
                test::FaultyDisk::SlowCopy{64 * 1024, std::chrono::milliseconds(1)};
        CopyOptions options;
        options.abandon = &abandon;
        const CopyResult replacing = world.Copy(dir / "src.JPG", dir / "out/a.JPG", options);
        EXPECT_FALSE(replacing.ok);
        EXPECT_EQ(replacing.step, CopyStep::kAbandoned);
        EXPECT_EQ(replacing.error, ECANCELED);
        EXPECT_EQ(blocks, slow_card ? 3 : 0);
        EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), "the earlier import");
        EXPECT_EQ(ListFolder(dir / "out"), "a.JPG");
        EXPECT_EQ(ReadTextFile(dir / "src.JPG"), data);
    }
}

// File systems whose in-kernel copy answers "end of file" too soon: at once, where the
// kernel cannot copy and another way must be taken, or part-way, where the copy is short.
TEST(CopyOneFile, KernelCopyThatEndsTooSoonFallsBackOrFails) {
    const std::string data = test::PseudoRandomBytes(1024 * 1024 + 5, 3);
    struct Case {
        const char* name;
        std::uint64_t end_after;
        bool copied;
    } cases[] = {
        {"ends at once: read and write instead", 0, true},
        {"ends one byte short", data.size() - 1, false},
        {"ends half-way", data.size() / 2, false},
        {"ends at the file's end", data.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        FaultyWorld world;
        WriteTextFile(dir / "src.JPG", data);
        WriteTextFile(dir / "out/a.JPG", "the earlier import");
        world.disk.kernel_copy_end = c.end_after;
        const CopyResult replacing = world.Copy(dir / "src.JPG", dir / "out/a.JPG");
        const CopyResult fresh = world.Copy(dir / "src.JPG", dir / "out/b.JPG");
        EXPECT_EQ(replacing.ok, c.copied);
        EXPECT_EQ(fresh.ok, c.copied);
        if (c.copied) {
            EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), data);
            EXPECT_EQ(ReadTextFile(dir / "out/b.JPG"), data);
        } else {
            EXPECT_EQ(fresh.step, CopyStep::kData);
            EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), "the earlier import");
            EXPECT_EQ(ListFolder(dir / "out"), "a.JPG");
        }
    }
}

// A camera or another program writing to the photo while it is copied: the copy is not kept, and
// the failure says what happened, not an I/O error.
TEST(CopyOneFile, ASourceThatGrowsWhileCopiedIsNoCopyAndSaysSo) {
    struct GrowingSource : test::FaultyDisk {
        std::string source;
        bool Clone(int, int) override {
            errno = EOPNOTSUPP;
            return false;
        }
        ssize_t CopyRange(int in, int out, std::size_t size) override {
            const ssize_t n = FaultyDisk::CopyRange(in, out, size);
            if (!source.empty()) std::ofstream(source, std::ios::app) << "more";
            source.clear();
            return n;
        }
    };
    TempFolder dir;
    WriteTextFile(dir / "src.JPG", test::PseudoRandomBytes(3 * 1024 * 1024, 4));
    fs::create_directories(dir / "out");
    GrowingSource disk;
    disk.source = dir / "src.JPG";
    test::FakeTime time;
    CopyOptions options;
    options.disk = &disk;
    const CopyResult grown =
        CopyOneFile(dir / "src.JPG", dir / "out/a.JPG", options, time.sleeper());
    EXPECT_FALSE(grown);
    EXPECT_EQ(grown.step, CopyStep::kSourceChanged);
    EXPECT_NE(CopyFailureText(grown).find("the original changed size while it was copied"),
              std::string::npos)
        << CopyFailureText(grown);
    EXPECT_EQ(ListFolder(dir / "out"), "");
}

// While its data is written, a small copy to a name found free has no name in the folder at
// all; a large one, and one that replaces a file, only their temporary name. All take the
// target's name whole.
TEST(CopyOneFile, ACopyIsNamedOnlyOnceWholeAndToAFreeNameHasNoNameBefore) {
    struct Watching : test::FaultyDisk {
        fs::path folder;
        std::vector<std::string> seen;  // the folder's names while data moved
        void Look() { seen.push_back(ListFolder(folder)); }
        bool Clone(int, int) override {
            errno = EOPNOTSUPP;
            return false;
        }
        ssize_t CopyRange(int in, int out, std::size_t size) override {
            Look();
            return FaultyDisk::CopyRange(in, out, size);
        }
        bool Write(int fd, const void* data, std::size_t size) override {
            Look();
            return FaultyDisk::Write(fd, data, size);
        }
    };
    struct Case {
        std::size_t size;
        bool free;
        bool nameless;
    } cases[] = {{20000, true, true},
                 {1024 * 1024 - 1, true, true},
                 {1024 * 1024, true, false},
                 {20000, false, false}};
    for (const auto& [size, free, nameless] : cases) {
        SCOPED_TRACE(std::to_string(size) + (free ? " found free" : " replacing"));
        const std::string data = test::PseudoRandomBytes(size, 5);
        TempFolder dir;
        WriteTextFile(dir / "src.JPG", data);
        WriteTextFile(dir / "out/old.JPG", "another photo");
        if (!free) WriteTextFile(dir / "out/a.JPG", "the earlier import");
        Watching disk;
        disk.folder = dir / "out";
        test::FakeTime time;
        CopyOptions options;
        options.disk = &disk;
        options.target_free = free;
        ASSERT_TRUE(CopyOneFile(dir / "src.JPG", dir / "out/a.JPG", options, time.sleeper()));
        EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), data);
        EXPECT_EQ(ListFolder(dir / "out"), "a.JPG,old.JPG");
        ASSERT_FALSE(disk.seen.empty());
        for (const std::string& names : disk.seen) {
            if (nameless) {
                EXPECT_EQ(names, "old.JPG");
            } else {
                EXPECT_NE(names.find(".a.JPG."), std::string::npos) << names;
                EXPECT_NE(names.find(".tavio-tmp,"), std::string::npos) << names;
                // Only the file it replaces answers to the name until then.
                EXPECT_EQ(names.find(",a.JPG") != std::string::npos, !free) << names;
            }
        }
    }
}

// A copy whose bytes the caller hashes as they go by: every byte is seen once, in order, and the
// copy holds them; a source that grows between the reads is no copy, however small.
TEST(CopyOneFile, ACopyThatShowsItsBytesHandsOverExactlyWhatItWrote) {
    struct GrowingOnRead : test::FaultyDisk {
        std::string grow;  // appended to after the first read
        ssize_t Read(int fd, void* buffer, std::size_t size) override {
            const ssize_t n = FaultyDisk::Read(fd, buffer, size);
            if (!grow.empty()) std::ofstream(grow, std::ios::app) << "more";
            grow.clear();
            return n;
        }
    };
    struct Case {
        std::size_t size;
        bool grows;
    } cases[] = {{0, false},
                 {1, false},
                 {7476, false},
                 {1024 * 1024, false},
                 {1024 * 1024 + 5, false},
                 {3 * 1024 * 1024 + 1, false},
                 {7476, true},
                 {3 * 1024 * 1024, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.grows ? " growing" : ""));
        TempFolder dir;
        const std::string data = test::PseudoRandomBytes(c.size, 9);
        WriteTextFile(dir / "src.JPG", data);
        fs::create_directories(dir / "out");
        GrowingOnRead disk;
        if (c.grows) disk.grow = dir / "src.JPG";
        test::FakeTime time;
        std::string seen;
        CopyOptions options;
        options.disk = &disk;
        options.seen = [&](const void* bytes, std::size_t n) {
            seen.append(static_cast<const char*>(bytes), n);
        };
        const CopyResult result =
            CopyOneFile(dir / "src.JPG", dir / "out/a.JPG", options, time.sleeper());
        if (c.grows) {
            EXPECT_FALSE(result);
            EXPECT_EQ(result.step, CopyStep::kSourceChanged);
            EXPECT_EQ(ListFolder(dir / "out"), "");
            continue;
        }
        ASSERT_TRUE(result) << CopyFailureText(result);
        EXPECT_EQ(ReadTextFile(dir / "out/a.JPG"), data);
        EXPECT_TRUE(seen == data) << seen.size() << " bytes seen of " << data.size();
    }
}

TEST(CopyOneFile, FailsWhenTheCopyCannotBeMadeWritable) {
    TempFolder dir;
    FaultyWorld world;
    WriteTextFile(dir / "src.JPG", "picture");
    fs::permissions(dir / "src.JPG", fs::perms::owner_read);
    world.disk.metadata_failures = 3;
    EXPECT_FALSE(world.Copy(dir / "src.JPG", dir / "dst.JPG"));
    EXPECT_EQ(world.Waits().size(), 3u);
}

TEST(ClearReadOnly, TriesThreeTimesHalfASecondApart) {
    struct Row {
        int failures;
        bool result;
        std::size_t waits;
    };
    for (const Row row : {Row{0, true, 0}, Row{2, true, 2}, Row{3, false, 3}}) {
        SCOPED_TRACE(row.failures);
        TempFolder dir;
        FaultyWorld world;
        WriteTextFile(dir / "a.JPG", "x");
        fs::permissions(dir / "a.JPG", fs::perms::owner_read);
        world.disk.metadata_failures = row.failures;
        EXPECT_EQ(ClearReadOnly(dir / "a.JPG", world.disk, world.time.sleeper()), row.result);
        EXPECT_EQ(PermsOf(dir / "a.JPG") & fs::perms::owner_write,
                  row.result ? fs::perms::owner_write : fs::perms::none);
        ASSERT_EQ(world.Waits().size(), row.waits);
        for (auto w : world.Waits())
            EXPECT_EQ(w, std::chrono::milliseconds(500));
    }
}

TEST(StampFileTime, SetsTheModificationTimeWithRetries) {
    struct Row {
        int failures;
        std::int64_t expected;
        std::size_t waits;
    };
    constexpr std::int64_t kBefore = 1'500'000'000;
    constexpr std::int64_t kShot = 1'676'345'699;
    for (const Row row : {Row{0, kShot, 0}, Row{2, kShot, 2}, Row{3, kBefore, 3}}) {
        SCOPED_TRACE(row.failures);
        TempFolder dir;
        FaultyWorld world;
        WriteTextFile(dir / "a.JPG", "x");
        test::SetFileTime(dir / "a.JPG", kBefore);
        world.disk.metadata_failures = row.failures;
        StampFileTime(dir / "a.JPG", kShot, world.disk, world.time.sleeper());
        EXPECT_EQ(test::FileTimeOf(dir / "a.JPG"), row.expected);
        EXPECT_EQ(world.Waits().size(), row.waits);
    }
}

TEST(StampFileTime, ZeroTimeAndMissingFilesAreLeftAlone) {
    TempFolder dir;
    FaultyWorld world;
    WriteTextFile(dir / "a.JPG", "x");
    test::SetFileTime(dir / "a.JPG", 1'500'000'000);
    StampFileTime(dir / "a.JPG", 0, world.disk, world.time.sleeper());
    StampFileTime(dir / "missing.JPG", 1'600'000'000, world.disk, world.time.sleeper());
    EXPECT_EQ(test::FileTimeOf(dir / "a.JPG"), 1'500'000'000);
    EXPECT_FALSE(fs::exists(dir / "missing.JPG"));
    EXPECT_TRUE(world.Waits().empty());
}

TEST(SyncFileAndFolder, AnswersForExistingAndMissingFiles) {
    TempFolder dir;
    WriteTextFile(dir / "a.JPG", "x");
    EXPECT_TRUE(SyncFileAndFolder(dir / "a.JPG", SystemDisk()));
    EXPECT_FALSE(SyncFileAndFolder(dir / "missing.JPG", SystemDisk()));
}

}  // namespace
}  // namespace tavio
