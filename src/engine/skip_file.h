#pragma once

#include <string>

namespace tavio {

class JobObserver;
class JobReport;

// A file not copied: counted, a skip entry in the strip (`strip_width` wide) and its status
// text.
void SkipFile(const std::string& source, const std::string& target, int strip_width,
              JobObserver& observer, JobReport& report);

}  // namespace tavio
