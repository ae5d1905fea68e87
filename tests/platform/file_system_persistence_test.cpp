#include "platform/file_system_persistence.h"

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/process.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

// Whether the file system of `path` is held in memory, asked of the system itself.
bool HeldInMemory(const std::string& path) {
    struct statfs st {};
    if (statfs(path.c_str(), &st) != 0) return false;
    const auto magic = static_cast<std::uint32_t>(st.f_type);
    return magic == static_cast<std::uint32_t>(TMPFS_MAGIC) ||
           magic == static_cast<std::uint32_t>(RAMFS_MAGIC) ||
           magic == static_cast<std::uint32_t>(HUGETLBFS_MAGIC);
}

// The answer agrees with the file system's own magic wherever the test runs: a memory file
// system is never taken for one that lasts, nor the other way round.
TEST(FileSystemPersistence, AgreesWithTheFileSystemsMagic) {
    const test::TempFolder dir;
    for (const std::string& path :
         {std::string("/dev/shm"), dir.path().string(), std::string("/")}) {
        SCOPED_TRACE(path);
        const FileSystemPersistence p = PersistenceOf(path);
        ASSERT_TRUE(p.known) << p.error;
        EXPECT_EQ(p.survives_restart, !HeldInMemory(path));
        EXPECT_EQ(p.type.empty(), p.survives_restart);
    }
    const FileSystemPersistence missing = PersistenceOf(dir / "missing");
    EXPECT_FALSE(missing.known);
    EXPECT_EQ(missing.error, ENOENT);
}

// An ext4 image mounted through a loop device lasts as long as its image: one on /dev/shm is
// held in memory, one on a disk is not. Needs a memory file system at /dev/shm and the right to
// mount (root); the rest of the machine says whether they are there, not the code under test.
TEST(FileSystemPersistence, FollowsALoopDeviceToTheFileItReads) {
    if (!HeldInMemory("/dev/shm")) GTEST_SKIP() << "no memory file system at /dev/shm";
    if (geteuid() != 0) GTEST_SKIP() << "mounting a loop device needs root";
    const test::TempFolder dir;
    struct Case {
        const char* what;
        std::string image;
        bool lasts;
    };
    const Case cases[] = {
        {"an image in memory", "/dev/shm/tavio-loop-test-" + std::to_string(getpid()) + ".img",
         false},
        {"an image on a disk", (dir / "disk.img"), !HeldInMemory(dir.path().string())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string mount = dir / ("mnt-" + std::to_string(&c - cases));
        fs::create_directories(mount);
        const ProcessResult made = RunProcess(
            "/bin/sh", {"-c", "truncate -s 4M \"$1\" && mkfs.ext4 -q -F \"$1\"", "sh", c.image},
            "/");
        ASSERT_TRUE(made.Succeeded()) << made.error_output;
        const ProcessResult mounted = RunProcess("/bin/mount", {"-o", "loop", c.image, mount}, "/");
        if (!mounted.Succeeded()) {
            fs::remove(c.image);
            GTEST_SKIP() << "cannot mount a loop device here: " << mounted.error_output;
        }
        fs::create_directories(mount + "/out");
        const FileSystemPersistence p = PersistenceOf(mount + "/out");
        // Unmounted before the image goes, also when a check fails.
        const ProcessResult unmounted = RunProcess("/bin/umount", {mount}, "/");
        fs::remove(c.image);
        EXPECT_TRUE(unmounted.Succeeded()) << unmounted.error_output;
        ASSERT_TRUE(p.known);
        EXPECT_EQ(p.survives_restart, c.lasts);
        if (!c.lasts) {
            EXPECT_EQ(p.type, "a loop device whose image " + c.image + " is on tmpfs");
        } else {
            EXPECT_EQ(p.type, "");
        }
    }
}

}  // namespace
}  // namespace tavio
