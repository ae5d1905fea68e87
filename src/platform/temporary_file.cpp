/*
 * Creates a uniquely named file in the target's own folder and moves it to its final name when the
 * caller is done writing. Sharing the folder avoids a rename across file systems, which would
 * fail. m_path marks ownership of the name: Create sets it, a successful rename clears it, and the
 * destructor unlinks what is still set. IsTavioTemporaryName recognises the name forms Create
 * builds, so the two must change together.
 */
#include "platform/temporary_file.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavio {

namespace {

constexpr std::string_view kSuffix = ".tavio-tmp";
constexpr std::string_view kShortPrefix = ".tavio-";
constexpr std::size_t kRandomLength = 6;

bool IsRandomPart(std::string_view text) {
    if (text.size() != kRandomLength) return false;
    for (char c : text) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

std::string FolderPart(const std::string& target) {
    const auto slash = target.rfind('/');
    return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

std::string NamePart(const std::string& target) {
    const auto slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

int MakeUnique(std::string& pattern) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // The suffix length tells mkostemps where the X's end, as in ".a.jpg.XXXXXX.tavio-tmp".
    const int fd = ::mkostemps(buffer.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
    if (fd >= 0) pattern.assign(buffer.data());
    return fd;
}

}  // namespace

bool IsTavioTemporaryName(std::string_view name) {
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return false;
    name.remove_suffix(kSuffix.size());
    if (name.size() < kRandomLength + 1 || !IsRandomPart(name.substr(name.size() - kRandomLength)))
        return false;
    if (name.substr(0, kShortPrefix.size()) == kShortPrefix &&
        name.size() == kShortPrefix.size() + kRandomLength)
        return true;
    // ".<name>." before the random part, the name not empty.
    name.remove_suffix(kRandomLength);
    // ".a.jpg.Ab12Cd.tavio-tmp" is down to ".a.jpg." here; the shortest match is two dots around
    // one character.
    return name.size() >= 3 && name.front() == '.' && name.back() == '.';
}

TemporaryFile::~TemporaryFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_path.empty()) ::unlink(m_path.c_str());
}

bool TemporaryFile::Create(const std::string& target) {
    const std::string folder = FolderPart(target);
    std::string pattern = folder + "." + NamePart(target) + ".XXXXXX" + std::string(kSuffix);
    int fd = MakeUnique(pattern);
    if (fd < 0 && errno == ENAMETOOLONG) {
        // A target name near the length limit: a short name in the same folder.
        pattern = folder + std::string(kShortPrefix) + "XXXXXX" + std::string(kSuffix);
        fd = MakeUnique(pattern);
    }
    if (fd < 0) return false;
    m_fd = fd;
    m_path = pattern;
    return true;
}

bool TemporaryFile::Close() {
    // Closing twice counts as success, so a rename may follow an explicit Close.
    if (m_fd < 0) return true;
    const int rc = ::close(m_fd);
    // Forgotten even when close fails: Linux has released the number by then, and another thread
    // may already be using it.
    m_fd = -1;
    return rc == 0 || errno == EINTR;
}

bool TemporaryFile::RenameOver(const std::string& target) {
    if (!Close()) return false;
    if (::rename(m_path.c_str(), target.c_str()) != 0) return false;
    // The file now belongs to the target name, and the destructor must find nothing to unlink.
    m_path.clear();
    return true;
}

bool TemporaryFile::RenameToFreeName(const std::string& target) {
    if (!Close()) return false;
    if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        // Other errors, EEXIST for a taken name among them, go back with errno intact.
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system that cannot refuse to replace in the rename itself: look first.
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0) {
            errno = EEXIST;
            return false;
        }
        // Only ENOENT shows that the name is free; another lstat error leaves that unknown.
        if (errno != ENOENT) return false;
        if (::rename(m_path.c_str(), target.c_str()) != 0) return false;
    }
    m_path.clear();
    return true;
}

}  // namespace tavio
