#pragma once

#include <string>
#include <vector>

namespace tavio {

// Starts a program that outlives the call and is never waited for: the desktop's opener
// (xdg-open) for a help page, say. No shell: every argument reaches the program as given. The
// program runs in a session of its own and is handed to init, so no zombie is left behind.
// False, with the reason in `error`, when it could not be started (not found, not executable).
bool StartDetached(const std::string& executable, const std::vector<std::string>& args,
                   std::string* error);

}  // namespace tavio
