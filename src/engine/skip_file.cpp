#include "engine/skip_file.h"

#include "engine/job_report.h"
#include "engine/strip_entry.h"

namespace tavio {

void SkipFile(const std::string& source, const std::string& target, int strip_width,
              JobObserver& observer, JobReport& report) {
    ++report.counters.skip_count;
    AddStripEntry(observer, StripEntry::Kind::kSkip, "SKIP:" + StripName(target),
                  static_cast<int>(strip_width / 64.0 * 10), target);
    observer.SetStatusText(SkipStatusText(source, target));
}

}  // namespace tavio
