#include "platform/file_system_persistence.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstdint>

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

}  // namespace

FileSystemPersistence PersistenceOf(const std::string& path) {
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
        }
    }
    return answer;
}

}  // namespace tavio
