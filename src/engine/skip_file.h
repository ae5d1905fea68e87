#pragma once

#include <string>

namespace tavio {

struct JobContext;

// A file not copied: a skip entry in the strip (not for a sidecar: the strip shows a
// shot's photos and videos) and its status text.
void SkipFile(const std::string& source, const std::string& target, const JobContext& context,
              bool in_strip = true);

}  // namespace tavio
