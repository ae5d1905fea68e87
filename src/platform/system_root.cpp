/*
 * Holds a process-wide path prefix behind a mutex and puts it before absolute paths.
 */
#include "platform/system_root.h"

#include <mutex>

namespace tavio {

namespace {
std::mutex g_root_mutex;
std::string g_root;
}  // namespace

std::string SystemRoot() {
    std::lock_guard lock(g_root_mutex);
    return g_root;
}

void SetSystemRoot(std::string root) {
    // "/fake//" is stored as "/fake" and "/" as empty, so adding "/proc" gives no doubled slash.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root == "/") root.clear();
    std::lock_guard lock(g_root_mutex);
    g_root = std::move(root);
}

std::string SystemPath(const std::string& absolute) {
    return SystemRoot() + absolute;
}

}  // namespace tavio
