#pragma once

#include <optional>
#include <string>

namespace tavio {

// Creates a new, private, empty folder below the system's temporary folder
// (name starting with prefix); its path without trailing "/", or nothing on failure.
std::optional<std::string> MakeTemporaryFolder(const std::string& prefix);

}  // namespace tavio
