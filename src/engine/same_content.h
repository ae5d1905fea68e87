#pragma once

#include <cstdint>
#include <string>

namespace tavio {

// Size in bytes of a regular file; -1 when its status cannot be read or it is not a file.
std::int64_t FileSizeOf(const std::string& path);

// True when both files can be read and hold the same bytes (two empty files are the same).
// Sizes are compared first; the data only when they are equal.
bool IsSameContent(const std::string& a, const std::string& b);

}  // namespace tavio
