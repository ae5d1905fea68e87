#include "platform/file_ops.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/disk.h"
#include "platform/file_status.h"

namespace tavio {
namespace {

int OpenNoIntr(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool SyncPath(const std::string& path, int flags, Disk& disk) {
    const int fd = OpenNoIntr(path.empty() ? "." : path.c_str(), flags);
    if (fd < 0) return false;
    const bool ok = disk.Sync(fd, path);
    ::close(fd);
    return ok;
}

}  // namespace

bool PathExists(const std::string& path) {
    return ReadFileStatus(path).exists;
}

bool PathsNameSameFile(const std::string& a, const std::string& b) {
    const FileStatus sa = ReadFileStatus(a);
    const FileStatus sb = ReadFileStatus(b);
    if (sa.exists && sb.exists) return IsSameFile(sa, sb);
    if (sa.exists || sb.exists) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path na = fs::absolute(fs::path(a), ec).lexically_normal();
    const fs::path nb = fs::absolute(fs::path(b), ec).lexically_normal();
    return na == nb;
}

bool CreateOneFolder(const std::string& path, int* error) {
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    if (error) *error = errno;
    return false;
}

bool DeleteFile(const std::string& path, int* error) {
    if (::unlink(path.c_str()) == 0) return true;
    if (error) *error = errno;
    return false;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFile(const std::string& path, Disk& disk) {
    return SyncPath(path, O_RDONLY, disk);
}

bool SyncFolder(const std::string& folder, Disk& disk) {
    return SyncPath(folder, O_RDONLY | O_DIRECTORY, disk);
}

void StartWriteback(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
}

void SyncFileSystem(const std::string& path) {
    const int fd = OpenNoIntr(path.empty() ? "." : path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

bool SyncFileAndFolder(const std::string& path, Disk& disk) {
    if (!SyncFile(path, disk)) return false;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return SyncFolder(folder, disk);
}

}  // namespace tavio
