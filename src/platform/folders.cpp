#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tavio {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one folder; an existing folder (also one made meanwhile by someone else) is fine.
bool MakeOne(const std::string& path) {
    if (IsFolder(path)) return true;
    if (mkdir(path.c_str(), 0777) == 0) return true;
    return errno == EEXIST && IsFolder(path);
}

}  // namespace

std::optional<std::string> CurrentFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) break;
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    std::string folder(buffer.data());
    // Linux marks a cwd that is not reachable from the root (removed, other namespace).
    if (folder.empty() || folder.front() != '/') return std::nullopt;
    return folder;
}

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            // A replaced executable reads as "path (deleted)"; its folder is still ours.
            const std::string deleted = " (deleted)";
            if (path.size() > deleted.size() &&
                path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
                path.resize(path.size() - deleted.size());
            }
            return path;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool CreateFolderChain(const std::string& path) {
    if (path.empty()) return false;
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (path[slash - 1] == '/') continue;  // "a//b": nothing between the slashes
        if (!MakeOne(path.substr(0, slash))) return false;
    }
    return path.back() == '/' ? IsFolder(path) : MakeOne(path);
}

std::string ProgramFolderOf(std::string_view executable_path) {
    const size_t slash = executable_path.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view()
                                                       : executable_path.substr(0, slash + 1));
}

std::string GetProgramFolder() {
    return ProgramFolderOf(ExecutablePath());
}

}  // namespace tavio
