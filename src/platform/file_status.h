#pragma once

#include <cstdint>
#include <string>

#include <sys/stat.h>

namespace tavio {

// What the file system says about one path (symbolic links followed).
struct FileStatus {
    bool exists = false;  // false also when the path cannot be examined; see error
    int error = 0;        // errno of the failed query (ENOENT when absent), 0 on success
    bool is_directory = false;
    bool is_regular = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;      // seconds since 1970 (UTC)
    std::int32_t modified_ns = 0;   // nanoseconds within that second
    std::uint32_t permissions = 0;  // the mode's permission bits (07777)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 0;  // names the file has (hard links)
};

FileStatus ReadFileStatus(const std::string& path);

// The status of an existing file as a stat call gave it.
FileStatus FileStatusOf(const struct stat& st);

// Whether two statuses name the same file (same device and inode, both existing).
bool IsSameFile(const FileStatus& a, const FileStatus& b);

}  // namespace tavio
