/*
 * Keeps a second instance out by holding an exclusive flock on a file in a per-user folder.
 * Acquire gets the folder from InstanceFolder, opens or creates the lock file there and tries the
 * lock without waiting. The open descriptor in m_fd stands for the lock: a move hands it over, and
 * Release or the destructor closes it. The file stays on disk, since only the flock counts.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace tavio {

namespace {

// lstat does not follow a symbolic link, so a link planted under this name fails S_ISDIR even when
// it points to a good folder. Mode 0700 passes; 0750 leaves group bits under 077 and fails.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

bool IsUsableFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string InstanceFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsUsableFolder(runtime)) {
        std::string folder = runtime;
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    // Without a runtime folder: a folder of our own in /tmp, refused when someone else made it
    // or left it open to others (the lock file must not be one a stranger controls).
    const std::string folder = "/tmp/tavio-" + std::to_string(geteuid());
    // EEXIST is the normal case after an earlier run, so it goes on to the ownership check below.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    if (!IsPrivateFolder(folder)) return {};
    return folder + "/";
}

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

InstanceLock::Result InstanceLock::Acquire() {
    if (m_fd >= 0) return Result::kAcquired;
    const std::string folder = InstanceFolder();
    if (folder.empty()) return Result::kUnavailable;
    const std::string path = folder + "tavio_tavio.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Result::kUnavailable;
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first because close may overwrite errno, which tells a held lock from a failure.
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? Result::kHeldElsewhere : Result::kUnavailable;
    }
    m_fd = fd;
    return Result::kAcquired;
}

void InstanceLock::Release() {
    if (m_fd < 0) return;
    close(m_fd);  // closing the only descriptor releases the flock
    m_fd = -1;
}

}  // namespace tavio
