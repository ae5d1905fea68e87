#pragma once

#include <string>

namespace tavio {

// Prefix put before /proc, /sys and /dev when the system is inspected.
// Empty for the running system; tests point it at a fake tree.
std::string SystemRoot();
void SetSystemRoot(std::string root);

// SystemRoot() + absolute path.
std::string SystemPath(const std::string& absolute);

}  // namespace tavio
