#pragma once

#include <string>

namespace tavio {

// The system's text for an error number (errno), as the user would read it.
std::string SystemErrorText(int error);

}  // namespace tavio
