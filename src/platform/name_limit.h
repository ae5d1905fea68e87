#pragma once

#include <string>

namespace tavio {

// The longest file name in bytes that the file system of `folder` holds (pathconf NAME_MAX),
// asked of its nearest existing folder when it does not exist yet; 255 when the system does not
// say.
long MaxNameLength(const std::string& folder);

}  // namespace tavio
