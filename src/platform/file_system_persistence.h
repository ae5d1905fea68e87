#pragma once

#include <string>

namespace tavio {

// Whether what is written below a path is still there after a restart: file systems that live
// in memory (tmpfs, ramfs, hugetlbfs) lose it, and so does one on a loop device whose image lies
// on such a file system.
struct FileSystemPersistence {
    bool known = false;  // false: the file system could not be asked (see error)
    bool survives_restart = false;
    // "tmpfs", "ramfs" ... for one held in memory, or "a loop device whose image IMAGE is on
    // tmpfs"; empty otherwise
    std::string type;
    int error = 0;  // errno of the failed query
};

FileSystemPersistence PersistenceOf(const std::string& path);

}  // namespace tavio
