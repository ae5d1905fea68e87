#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavio {

// One line of /proc/self/mountinfo.
struct MountEntry {
    int mount_id = 0;
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;         // the folder of the file system seen at the mount point
    std::string mount_point;  // decoded
    std::string fs_type;
    std::string source;  // decoded
};

// Decodes the \ooo escapes the kernel writes for blanks, tabs, newlines and backslashes.
std::string UnescapeMountField(std::string_view field);

// Parses the whole text; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The whole content of a small file (procfs, sysfs); false when it cannot be read.
bool ReadSmallFile(const std::string& path, std::string& out);

// Reads SystemRoot()/proc/self/mountinfo; empty on failure.
std::vector<MountEntry> ReadMountInfo();

}  // namespace tavio
