#pragma once

#include <string>

#include <sys/stat.h>

namespace tavio {

// A file made in a folder without a name (O_TMPFILE), which takes its name only once complete:
// until then no folder entry exists at all, neither under the final name nor under a temporary
// one, so there is neither a half file nor a leftover to clear after a crash, and the folder is
// searched and changed once (when named) instead of three times (create, rename, remove).
// Not every file system makes such files: then Create fails and the caller takes another way.
class UnnamedFile {
public:
    UnnamedFile() = default;
    ~UnnamedFile();
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    // Makes the file in the folder of `target` (mode 0600, open for reading and writing); false
    // with errno set when the file system cannot, or the process cannot name such files later.
    bool Create(const std::string& target);
    int fd() const { return m_fd; }
    // Its status as made (its device and inode stay when it is named).
    const struct stat& Status() const { return m_made; }

    // Gives the file the name `target` while nothing is there (a file there is kept and this
    // fails with EEXIST). False with errno set.
    bool Name(const std::string& target);
    // Closes the descriptor, reporting the close's own failure (NFS and full disks report late):
    // then the name given goes again, while it is still this file. False with errno set.
    bool Close();

private:
    int m_fd = -1;
    struct stat m_made {};
    std::string m_name;  // given by Name
};

}  // namespace tavio
