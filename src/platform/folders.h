#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavio {

// The process's current folder (no trailing "/", the root stays "/"); nothing when it
// cannot be read (removed, or not reachable any more).
std::optional<std::string> CurrentFolder();

// Full path of the running executable (/proc/self/exe); empty when unknown.
std::string ExecutablePath();

// The folder of the running executable with a trailing "/" (where the resource library and
// jpgrotw are looked for).
std::string GetProgramFolder();

// The part of an executable's path up to and including its last "/".
std::string ProgramFolderOf(std::string_view executable_path);

// Creates every missing folder along path, from the left: each prefix ending before a
// "/", and the whole path. Existing folders are left alone. True when path is a folder
// afterwards; false when a part of it is a file or could not be created.
bool CreateFolderChain(const std::string& path);

}  // namespace tavio
