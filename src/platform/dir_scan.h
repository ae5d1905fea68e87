#pragma once

#include <cstdint>
#include <string>

#include "platform/file_status.h"

namespace tavio {

// One pass over the entries of a folder, in the order the file system returns them. The
// kind of an entry comes with the listing; a status call is made only when the listing does
// not tell (some file systems, symbolic links) or when the caller asks for an entry's size
// and time, and never twice for one entry.
class FolderScan {
public:
    enum class Kind { kFile, kFolder, kOther };
    struct Entry {
        std::string name;
        Kind kind = Kind::kOther;
        bool is_link = false;  // a symbolic link; kind and status are those of its target
        bool has_status = false;
        FileStatus status;  // valid when has_status
    };

    FolderScan() = default;
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

    // Opens the folder ("" is the current folder); false when it cannot be listed, Error()
    // then holds the errno (ENOENT for a folder that does not exist).
    bool Open(const std::string& folder);
    int Error() const { return m_error; }
    // The next entry other than "." and ".."; false at the end or on a read error.
    bool Next(Entry& entry);
    // Fills the entry's status (size, modification time), relative to the open folder.
    bool Stat(Entry& entry);
    // Device and inode of the open folder, to notice a folder reached twice through links.
    std::uint64_t Device() const { return m_device; }
    std::uint64_t Inode() const { return m_inode; }

private:
    void* m_dir = nullptr;  // DIR*
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    int m_error = 0;
};

}  // namespace tavio
