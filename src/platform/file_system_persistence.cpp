#include "platform/file_system_persistence.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstdint>
#include <fstream>

namespace tavio {
namespace {

struct MemoryFileSystem {
    std::uint64_t magic;
    const char* type;
};

// The file systems a user can write files to whose contents exist only in memory. (zram and
// other RAM disks carry an ordinary disk file system and cannot be told from their magic.)
constexpr MemoryFileSystem kInMemory[] = {
    {TMPFS_MAGIC, "tmpfs"},
    {RAMFS_MAGIC, "ramfs"},
    {HUGETLBFS_MAGIC, "hugetlbfs"},
};

// The file a loop device holding `path`'s file system reads its blocks from, empty when it is
// on no loop device. A partition of a loop device counts as its device.
std::string LoopBackingFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    const std::string device = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" +
                               std::to_string(minor(st.st_dev));
    for (const char* below : {"/loop/backing_file", "/../loop/backing_file"}) {
        std::ifstream in(device + below);
        std::string file;
        if (std::getline(in, file) && !file.empty()) {
            // An image deleted while mounted is named so; its blocks stay where they were.
            constexpr std::string_view kDeleted = " (deleted)";
            if (file.ends_with(kDeleted)) file.resize(file.size() - kDeleted.size());
            return file;
        }
    }
    return {};
}

// Loop devices may stack (an image inside a loop-mounted image); so many are not followed.
constexpr int kMostLoops = 8;

FileSystemPersistence Persistence(const std::string& path, int loops) {
    FileSystemPersistence answer;
    struct statfs fs {};
    if (statfs(path.c_str(), &fs) != 0) {
        answer.error = errno;
        return answer;
    }
    answer.known = true;
    answer.survives_restart = true;
    // f_type is signed on some architectures; the magics are 32-bit values.
    const auto magic = static_cast<std::uint32_t>(fs.f_type);
    for (const MemoryFileSystem& m : kInMemory) {
        if (magic == static_cast<std::uint32_t>(m.magic)) {
            answer.survives_restart = false;
            answer.type = m.type;
            return answer;
        }
    }
    // A disk file system whose disk is a file: it lasts as long as that file does.
    if (loops >= kMostLoops) return answer;
    const std::string image = LoopBackingFile(path);
    if (image.empty()) return answer;
    const FileSystemPersistence backing = Persistence(image, loops + 1);
    if (backing.known && !backing.survives_restart) {
        answer.survives_restart = false;
        answer.type = "a loop device whose image " + image + " is on " + backing.type;
    }
    return answer;
}

}  // namespace

FileSystemPersistence PersistenceOf(const std::string& path) {
    return Persistence(path, 0);
}

}  // namespace tavio
