#pragma once

#include <map>
#include <string>

namespace tavio {

// The name lengths the target folders' file systems hold, asked once per folder.
class NameLimits {
public:
    // Why the file system of `path`'s folder cannot hold its file name (the copy would fail);
    // empty when it can.
    std::string WhyTooLong(const std::string& path);

private:
    std::map<std::string, long> m_limits;  // folder: the longest name in bytes
};

}  // namespace tavio
