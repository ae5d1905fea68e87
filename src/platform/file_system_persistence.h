#pragma once

#include <string>

namespace tavio {

// Whether what is written below a path is still there after a restart: file systems that live
// in memory (tmpfs, ramfs, hugetlbfs) lose it.
struct FileSystemPersistence {
    bool known = false;  // false: the file system could not be asked (see error)
    bool survives_restart = false;
    std::string type;  // "tmpfs", "ramfs" ... for one held in memory; empty otherwise
    int error = 0;     // errno of the failed query
};

FileSystemPersistence PersistenceOf(const std::string& path);

}  // namespace tavio
