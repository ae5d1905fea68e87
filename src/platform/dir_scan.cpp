#include "platform/dir_scan.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavio {
namespace {

FolderScan::Kind KindOf(const FileStatus& status) {
    if (status.is_directory) return FolderScan::Kind::kFolder;
    if (status.is_regular) return FolderScan::Kind::kFile;
    return FolderScan::Kind::kOther;
}

}  // namespace

FolderScan::~FolderScan() {
    if (m_dir) ::closedir(static_cast<DIR*>(m_dir));
}

bool FolderScan::Open(const std::string& folder) {
    if (m_dir) ::closedir(static_cast<DIR*>(m_dir));
    m_dir = nullptr;
    m_error = 0;
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        m_error = errno;
        ::close(fd);
        return false;
    }
    m_device = static_cast<std::uint64_t>(st.st_dev);
    m_inode = static_cast<std::uint64_t>(st.st_ino);
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        m_error = errno;
        ::close(fd);
        return false;
    }
    m_dir = dir;
    return true;
}

bool FolderScan::Next(Entry& entry) {
    if (!m_dir) return false;
    for (;;) {
        errno = 0;
        const struct dirent* d = ::readdir(static_cast<DIR*>(m_dir));
        if (!d) return false;
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        entry.name.assign(d->d_name);
        entry.is_link = false;
        entry.has_status = false;
        entry.status = FileStatus{};
        switch (d->d_type) {
            case DT_REG:
                entry.kind = Kind::kFile;
                return true;
            case DT_DIR:
                entry.kind = Kind::kFolder;
                return true;
            case DT_LNK:
                entry.is_link = true;
                entry.kind = Stat(entry) ? KindOf(entry.status) : Kind::kOther;
                return true;
            case DT_UNKNOWN: {
                // The listing does not say: ask, and follow a link once.
                struct stat st;
                entry.is_link = ::fstatat(::dirfd(static_cast<DIR*>(m_dir)), entry.name.c_str(),
                                          &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                                S_ISLNK(st.st_mode);
                entry.kind = Stat(entry) ? KindOf(entry.status) : Kind::kOther;
                return true;
            }
            default:
                entry.kind = Kind::kOther;
                return true;
        }
    }
}

bool FolderScan::Stat(Entry& entry) {
    if (entry.has_status) return true;
    if (!m_dir) return false;
    struct stat st;
    if (::fstatat(::dirfd(static_cast<DIR*>(m_dir)), entry.name.c_str(), &st, 0) != 0) {
        entry.status.exists = false;
        entry.status.error = errno;
        return false;
    }
    entry.status = FileStatusOf(st);
    entry.has_status = true;
    return true;
}

}  // namespace tavio
