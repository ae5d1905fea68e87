// tavio-cli with its copies on a file system held in memory: copying there is allowed, deleting
// the originals is not, since a restart takes the only copies with it.

#include <gtest/gtest.h>

#include <unistd.h>

#include "cli_driver.h"
#include "platform/file_system_persistence.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;

// A private folder on /dev/shm (tmpfs), removed at the end; empty path when there is none.
class MemoryFolder {
public:
    MemoryFolder() {
        const FileSystemPersistence shm = PersistenceOf("/dev/shm");
        if (!shm.known || shm.survives_restart) return;
        std::string name = "/dev/shm/tavio-test-XXXXXX";
        if (mkdtemp(name.data())) m_path = name;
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

}  // namespace
}  // namespace tavio::test
