// tavio-cli with its copies on a file system held in memory: copying there is allowed, deleting
// the originals is not, since a restart takes the only copies with it.

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "cli_driver.h"
#include "platform/file_system_persistence.h"
#include "platform/process.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;

// Whether /dev/shm is tmpfs, asked of the system itself: whether these tests can run is not
// for the code under test to say.
bool ShmIsTmpfs() {
    struct statfs st {};
    return statfs("/dev/shm", &st) == 0 &&
           static_cast<std::uint32_t>(st.f_type) == static_cast<std::uint32_t>(TMPFS_MAGIC);
}

// A private folder on /dev/shm (tmpfs), removed at the end; empty path when there is none.
class MemoryFolder {
public:
    MemoryFolder() {
        if (!ShmIsTmpfs()) return;
        std::string name = "/dev/shm/tavio-test-XXXXXX";
        if (mkdtemp(name.data())) m_path = name;
        // The code under test must agree, or the tests below fail rather than skip.
        const FileSystemPersistence p = PersistenceOf(m_path);
        EXPECT_TRUE(p.known && !p.survives_restart && p.type == "tmpfs")
            << m_path << " is tmpfs, but not to PersistenceOf: " << p.type;
    }
    ~MemoryFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(MemoryFileSystemCli, CopiesThereButKeepsEveryOriginalAndSaysWhy) {
    const MemoryFolder memory;
    if (memory.path().empty()) GTEST_SKIP() << "no tmpfs at /dev/shm to copy to";
    CliWorld world;
    const fs::path card = world.Path("card");
    if (!MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
    const fs::path dcim = card / "DCIM" / "100TAVIO";
    const std::vector<std::string> originals = FilesBelow(dcim);
    ASSERT_EQ(originals.size(), 7u);

    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                              memory.path().string() + "/", "-ow_addsn", "-deleteorg", "on"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_EQ(FilesBelow(dcim), originals);
    EXPECT_EQ(FilesBelow(memory.path()).size(), 7u);
    EXPECT_NE(r.out.find("正常7個 元ファイル削除0個"), std::string::npos) << r.out;
    // Each original is named once, with the reason.
    for (const std::string& name : originals) {
        const std::string source = (dcim / name).string();
        const std::size_t first = r.err.find(source);
        ASSERT_NE(first, std::string::npos) << name << "\n" << r.err;
        EXPECT_EQ(r.err.find(source, first + 1), std::string::npos) << name << "\n" << r.err;
    }
    EXPECT_NE(r.err.find("is on tmpfs, a file system held in memory that does not survive a "
                         "restart; the original was kept"),
              std::string::npos)
        << r.err;
}

// Copies held in memory are no import for -skipimported: once a restart took them, the photos
// are copied again. On a disk the copies count as imported for good, wherever they went since.
TEST(MemoryFileSystemCli, SkipImportedTakesNoCopyThatARestartTook) {
    const MemoryFolder memory;
    if (memory.path().empty()) GTEST_SKIP() << "no tmpfs at /dev/shm to copy to";
    for (const bool in_memory : {true, false}) {
        SCOPED_TRACE(in_memory ? "in memory" : "on a disk");
        CliWorld world;
        const fs::path card = world.Path("card");
        if (!MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
        const fs::path out = in_memory ? memory.path() / "out" : world.Path("out");
        fs::create_directories(out);
        const std::vector<std::string> args = {"-autodetect", "off",
                                               "-indir",      world.Folder("card/DCIM"),
                                               "-outdir",     out.string() + "/",
                                               "-ow_addsn",   "-skipimported",
                                               "on"};
        auto r = world.Run(args);
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        ASSERT_EQ(FilesBelow(out).size(), 7u);
        // While the copies are there, a rerun copies nothing again.
        r = world.Run(args);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_EQ(FilesBelow(out).size(), 7u) << r.out;
        EXPECT_NE(r.out.find("正常0個"), std::string::npos) << r.out;

        // A restart empties memory; on a disk, the user moved the copies away.
        fs::remove_all(out);
        fs::create_directories(out);
        r = world.Run(args);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_EQ(FilesBelow(out).size(), in_memory ? 7u : 0u) << r.out;
        EXPECT_NE(r.out.find(in_memory ? "正常7個" : "正常0個"), std::string::npos) << r.out;
    }
}

// An ext4 file system whose disk is an image on /dev/shm is held in memory too: the copies on it
// keep their originals, and the reason names the image. Needs the right to mount (root).
TEST(MemoryFileSystemCli, CopiesOnALoopDeviceBackedByMemoryKeepTheirOriginals) {
    const MemoryFolder memory;
    if (memory.path().empty()) GTEST_SKIP() << "no tmpfs at /dev/shm to copy to";
    if (geteuid() != 0) GTEST_SKIP() << "mounting a loop device needs root";
    CliWorld world;
    const fs::path card = world.Path("card");
    if (!MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
    const std::string image = (memory.path() / "disk.img").string();
    const fs::path mount = world.Path("mnt");
    fs::create_directories(mount);
    const ProcessResult made = RunProcess(
        "/bin/sh", {"-c", "truncate -s 16M \"$1\" && mkfs.ext4 -q -F \"$1\"", "sh", image}, "/");
    ASSERT_TRUE(made.Succeeded()) << made.error_output;
    if (!RunProcess("/bin/mount", {"-o", "loop", image, mount.string()}, "/").Succeeded())
        GTEST_SKIP() << "cannot mount a loop device here";
    const std::vector<std::string> originals = FilesBelow(card);
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                              mount.string() + "/out/", "-ow_addsn", "-deleteorg", "on"});
    const std::size_t copies = FilesBelow(mount / "out").size();
    const ProcessResult unmounted = RunProcess("/bin/umount", {mount.string()}, "/");
    EXPECT_TRUE(unmounted.Succeeded()) << unmounted.error_output;
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_EQ(copies, originals.size());
    EXPECT_EQ(FilesBelow(card), originals);
    EXPECT_NE(r.err.find("is on a loop device whose image " + image +
                         " is on tmpfs, a file system held in memory that does not survive a "
                         "restart; the original was kept"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace tavio::test
