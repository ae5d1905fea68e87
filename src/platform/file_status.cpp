#include "platform/file_status.h"

#include <cerrno>

namespace tavio {

FileStatus ReadFileStatus(const std::string& path) {
    FileStatus status;
    struct stat st {};
    if (path.empty()) {
        status.error = ENOENT;
        return status;
    }
    if (stat(path.c_str(), &st) != 0) {
        status.error = errno;
        return status;
    }
    return FileStatusOf(st);
}

FileStatus FileStatusOf(const struct stat& st) {
    FileStatus status;
    status.exists = true;
    status.is_directory = S_ISDIR(st.st_mode);
    status.is_regular = S_ISREG(st.st_mode);
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    status.modified_ns = static_cast<std::int32_t>(st.st_mtim.tv_nsec);
    status.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    status.device = static_cast<std::uint64_t>(st.st_dev);
    status.inode = static_cast<std::uint64_t>(st.st_ino);
    status.links = static_cast<std::uint64_t>(st.st_nlink);
    return status;
}

bool IsSameFile(const FileStatus& a, const FileStatus& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

}  // namespace tavio
