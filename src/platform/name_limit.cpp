#include "platform/name_limit.h"

#include <unistd.h>

#include <cerrno>

namespace tavio {

namespace {

constexpr long kUsualLimit = 255;

}  // namespace

long MaxNameLength(const std::string& folder) {
    std::string at = folder;
    while (!at.empty() && at.back() == '/' && at.size() > 1)
        at.pop_back();
    for (;;) {
        errno = 0;
        const long limit = ::pathconf(at.empty() ? "." : at.c_str(), _PC_NAME_MAX);
        if (limit > 0) return limit;
        if (errno != ENOENT && errno != ENOTDIR) return kUsualLimit;
        // Not there yet: the job makes it below its nearest existing folder, on that one's disk.
        const auto slash = at.rfind('/');
        if (slash == std::string::npos) {
            at.clear();
        } else if (slash == 0) {
            if (at == "/") return kUsualLimit;
            at = "/";
        } else {
            at.resize(slash);
        }
    }
}

}  // namespace tavio
