// A copy whose original is to be deleted is read back from the disk, not from the page cache,
// which holds what was written whether or not it reached the disk: the system's disk opens it
// for direct reads where the file system takes them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/verify_copy.h"
#include "history/content_hash.h"
#include "platform/disk.h"
#include "platform/input_file.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

// The flags the kernel keeps for this process's open file `path`, -1 when it has none open.
int KernelOpenFlags(const std::string& path) {
    const fs::path wanted = fs::canonical(path);
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(fd.path(), ec) != wanted) continue;
        std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
        std::string key;
        while (info >> key) {
            if (key == "flags:") {
                std::string octal;
                info >> octal;
                return std::stoi(octal, nullptr, 8);
            }
        }
    }
    return -1;
}

// Whether the file system of `path` takes direct reads, asked of it.
bool TakesDirectReads(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// How many of the file's pages the page cache holds.
std::size_t CachedPages(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const auto size = static_cast<std::size_t>(fs::file_size(path));
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    std::size_t cached = 0;
    if (map != MAP_FAILED && ::mincore(map, size, resident.data()) == 0)
        for (unsigned char r : resident)
            cached += r & 1;
    if (map != MAP_FAILED) ::munmap(map, size);
    return cached;
}

// The system's disk, noting how each copy to be read back stood open once it opened it.
class OpeningDisk : public Disk {
public:
    bool OpenForReadBack(InputFile& file, const std::string& path) override {
        const bool opened = Disk::OpenForReadBack(file, path);
        flags.push_back(opened ? KernelOpenFlags(path) : -1);
        cached.push_back(CachedPages(path));
        return opened;
    }
    std::vector<int> flags;
    std::vector<std::size_t> cached;
};

TEST(ReadBack, TheSystemDiskReadsCopiesPastThePageCache) {
    const test::TempFolder dir;
    std::string memory = "/dev/shm/tavio-read-back-" + std::to_string(::getpid());
    fs::create_directories(memory);
    for (const std::string& folder : {dir.path().string(), memory}) {
        SCOPED_TRACE(folder);
        const std::string source = folder + "/IMG_0001.JPG";
        const std::string copy = folder + "/copy.JPG";
        const std::string bytes = test::PseudoRandomBytes(300000, 7);
        test::WriteTextFile(source, bytes);
        test::WriteTextFile(copy, bytes);
        const int fd = ::open(copy.c_str(), O_RDONLY);
        ASSERT_EQ(::fsync(fd), 0);  // durable, as the job makes it before its read-back
        ::close(fd);
        const bool direct = TakesDirectReads(copy);

        OpeningDisk disk;
        const CopyCheck by_source = CompareCopyWithSource(source, copy, &disk);
        EXPECT_TRUE(by_source.same) << by_source.reason;
        const CopyCheck by_hash = CompareCopyWithHash(copy, by_source.hash, disk);
        EXPECT_TRUE(by_hash.same) << by_hash.reason;
        ASSERT_EQ(disk.flags.size(), 2u) << "each read-back opens the copy through the disk";
        for (std::size_t k = 0; k < disk.flags.size(); ++k) {
            ASSERT_GE(disk.flags[k], 0);
            // Where direct reads are not taken, the cache was dropped instead: only a disk file
            // system can drop what it holds.
            EXPECT_EQ((disk.flags[k] & O_DIRECT) != 0, direct) << std::oct << disk.flags[k];
            if (!direct && folder == dir.path().string()) {
                EXPECT_EQ(disk.cached[k], 0u);
            }
        }
    }
    fs::remove_all(memory);
}

}  // namespace
}  // namespace tavio
