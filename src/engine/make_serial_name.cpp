#include <cstdio>
#include <optional>

#include "engine/clash.h"
#include "engine/name_lookup.h"

namespace tavio {

std::optional<std::string> SerialNameOf(const std::string& path, const std::string& separator,
                                        int digits, long k, bool inner_ext) {
    // The extension's dot must lie in the file name, not in a folder name before it.
    const std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (inner_ext && dot != std::string::npos && dot > 0) dot = path.rfind('.', dot - 1);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    const int d = digits <= 1 ? 1 : (digits >= 10 ? 9 : digits);
    long highest = 1;
    for (int i = 0; i < d; ++i)
        highest *= 10;
    if (k < 1 || k > highest - 1) return {};
    char number[32];
    std::snprintf(number, sizeof number, "%0*ld", d, k);
    return path.substr(0, dot) + separator + number + path.substr(dot);
}

bool MakeSerialName(std::string& path, const std::string& separator, int digits, bool smart,
                    const std::string& compare_with, const NameLookup& names) {
    for (long k = 1;; ++k) {
        std::optional<std::string> candidate = SerialNameOf(path, separator, digits, k);
        if (!candidate) return false;
        if (!names.Exists(*candidate)) {
            path = std::move(*candidate);
            return true;
        }
        if (smart && names.SameContent(compare_with, *candidate)) return false;
    }
}

}  // namespace tavio
