#include "platform/unnamed_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavio {

namespace {

std::string FolderOf(const std::string& target) {
    const auto slash = target.rfind('/');
    return slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
}

std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// An unnamed file is named through its descriptor's entry under /proc (linkat with
// AT_EMPTY_PATH needs a privilege): without /proc mounted there is no way to name it.
bool CanNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

}  // namespace

UnnamedFile::~UnnamedFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool UnnamedFile::Create(const std::string& target) {
    if (!CanNameUnnamedFiles()) {
        errno = EOPNOTSUPP;
        return false;
    }
    m_fd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) return false;
    if (::fstat(m_fd, &m_made) == 0) return true;
    const int error = errno;
    ::close(m_fd);
    m_fd = -1;
    errno = error;
    return false;
}

bool UnnamedFile::Name(const std::string& target) {
    if (::linkat(AT_FDCWD, DescriptorPath(m_fd).c_str(), AT_FDCWD, target.c_str(),
                 AT_SYMLINK_FOLLOW) != 0)
        return false;
    m_name = target;
    return true;
}

bool UnnamedFile::Close() {
    if (m_fd < 0) return true;
    const int rc = ::close(m_fd);
    m_fd = -1;
    if (rc == 0 || errno == EINTR) return true;
    const int error = errno;
    struct stat named;
    if (!m_name.empty() && ::lstat(m_name.c_str(), &named) == 0 && named.st_dev == m_made.st_dev &&
        named.st_ino == m_made.st_ino)
        ::unlink(m_name.c_str());
    errno = error;
    return false;
}

}  // namespace tavio
