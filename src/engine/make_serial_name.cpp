#include <cstdio>

#include "engine/clash.h"
#include "engine/name_lookup.h"

namespace tavio {

bool MakeSerialName(std::string& path, const std::string& separator, int digits, bool smart,
                    const std::string& compare_with, const NameLookup& names) {
    // The extension's dot must lie in the file name, not in a folder name before it.
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;

    const std::string base = path.substr(0, dot);
    const std::string ext = path.substr(dot);
    const int d = digits <= 1 ? 1 : (digits >= 10 ? 9 : digits);
    long highest = 1;
    for (int i = 0; i < d; ++i)
        highest *= 10;
    --highest;

    char number[32];
    for (long k = 1; k <= highest; ++k) {
        std::snprintf(number, sizeof number, "%0*ld", d, k);
        std::string candidate = base + separator + number + ext;
        if (!names.Exists(candidate)) {
            path = std::move(candidate);
            return true;
        }
        if (smart && names.SameContent(compare_with, candidate)) return false;
    }
    return false;
}

}  // namespace tavio
