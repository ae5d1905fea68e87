#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/disk.h"
#include "platform/temporary_file.h"
#include "platform/write_all.h"

namespace tavio {

namespace {

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Describe(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

// The target of a symbolic link; the path itself otherwise, or when the link dangles.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, const std::uint8_t* data, std::size_t size,
                         bool durable, std::string* error, Disk& disk) {
    TemporaryFile temp;
    if (!temp.Create(path)) {
        if (error) *error = Describe("cannot create a temporary file beside", path, errno);
        return false;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        ::fchmod(temp.fd(), st.st_mode & 07777);
    } else {
        // A new file gets the usual permissions under the caller's umask.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(temp.fd(), 0666 & ~mask);
    }
    if (!WriteAll(temp.fd(), data, size)) {
        if (error) *error = Describe("cannot write", temp.path(), errno);
        return false;
    }
    if (durable && !disk.Sync(temp.fd(), path)) {
        if (error) *error = Describe("cannot flush", temp.path(), errno);
        return false;
    }
    if (!temp.Close()) {
        if (error) *error = Describe("cannot close", temp.path(), errno);
        return false;
    }
    if (!temp.RenameOver(path)) {
        if (error) *error = Describe("cannot rename into", path, errno);
        return false;
    }
    if (durable) {
        // The new name is only safe once the folder is on disk: a failure here is reported,
        // though the new content is in place.
        const std::string folder = FolderOf(path);
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = dir >= 0 && disk.Sync(dir, folder);
        const int err = errno;
        if (dir >= 0) ::close(dir);
        if (!synced) {
            if (error)
                *error =
                    Describe("replaced " + path + ", but cannot flush its folder", folder, err);
            return false;
        }
    }
    return true;
}

bool ReplaceFileContents(const std::string& path, std::string_view content) {
    if (path.empty() || path.back() == '/') return false;
    return ReplaceFileContents(ResolveLink(path),
                               reinterpret_cast<const std::uint8_t*>(content.data()),
                               content.size(), /*durable=*/true, nullptr);
}

bool PatchFileBytes(const std::string& path, std::uint64_t offset, const std::uint8_t* data,
                    std::size_t size, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = Describe("cannot open", path, errno);
        return false;
    }
    bool ok = true;
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = Describe("cannot write", path, errno);
            ok = false;
            break;
        }
        data += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && ok) {
        if (error) *error = Describe("cannot close", path, errno);
        ok = false;
    }
    return ok;
}

}  // namespace tavio
