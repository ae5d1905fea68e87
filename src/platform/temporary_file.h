#pragma once

#include <string>
#include <string_view>

namespace tavio {

// Whether a file name (no folder) is one that TemporaryFile makes: ".<name>.XXXXXX.tavio-tmp"
// or ".tavio-XXXXXX.tavio-tmp", XXXXXX being six letters or digits. Leftovers of an interrupted
// job can be told apart from every other file by this alone.
bool IsTavioTemporaryName(std::string_view file_name);

// The one way Tavio writes a file that replaces another: a hidden temporary file in the
// target's folder (so the final rename stays on one file system), renamed over the target when
// complete. Until then the target is untouched; the temporary file is removed unless it took
// the target's name.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the temporary file for `target` (mode 0600, open for writing); false with errno
    // set when it cannot be made.
    bool Create(const std::string& target);

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }

    // Closes the descriptor, reporting the close's own failure (NFS and full disks report
    // late); errno says why.
    bool Close();

    // Closes if still open and renames the file over `target`; false with errno set, and the
    // temporary file still to be removed, on failure.
    bool RenameOver(const std::string& target);
    // The same, but only while nothing is at `target`: a file there is kept and the rename
    // fails with EEXIST.
    bool RenameToFreeName(const std::string& target);

private:
    std::string m_path;  // empty once renamed into place
    int m_fd = -1;
};

}  // namespace tavio
