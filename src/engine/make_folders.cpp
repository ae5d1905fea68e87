#include <cerrno>

#include "engine/transfer.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"

namespace tavio {

bool MakeFolders(const std::string& path, int* error) {
    if (const FileStatus status = ReadFileStatus(path); status.exists) {
        if (!status.is_directory && error) *error = ENOTDIR;
        return status.is_directory;
    }
    // UTF-8 never puts a "/" byte inside a character, so a plain byte walk is safe.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        const std::string prefix = path.substr(0, i);
        int failed = 0;
        if (!PathExists(prefix) && !CreateOneFolder(prefix, &failed) && failed != EEXIST && error &&
            *error == 0)
            *error = failed;
    }
    return true;
}

}  // namespace tavio
