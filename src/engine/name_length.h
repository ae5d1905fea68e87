#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/reason.h"

namespace tavio {

// The name lengths the target folders' file systems hold, asked once per folder.
class NameLimits {
public:
    // Why the file system of `path`'s folder cannot hold its file name (the copy would fail);
    // nothing when it can.
    std::optional<Reason> WhyTooLong(const std::string& path);

private:
    std::map<std::string, long> m_limits;  // folder: the longest name in bytes
};

}  // namespace tavio
