/*
 * Makes a uniquely named folder with mkdtemp, falling back to /tmp when the standard library finds
 * no temporary folder.
 */
#include "platform/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace tavio {

std::optional<std::string> MakeTemporaryFolder(const std::string& prefix) {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) base = "/tmp";
    if (base.back() != '/') base += '/';
    std::string pattern = base + prefix + "XXXXXX";
    // mkdtemp writes the chosen characters over the X's, so it needs a writable, zero-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return std::nullopt;
    return std::string(buffer.data());
}

}  // namespace tavio
