#include "engine/skip_file.h"

#include "engine/job_context.h"
#include "engine/job_texts.h"
#include "engine/strip_entry.h"

namespace tavio {

void SkipFile(const std::string& source, const std::string& target, const JobContext& context,
              bool in_strip) {
    JobObserver& observer = *context.observer;
    if (in_strip)
        AddStripEntry(observer, StripEntry::Kind::kSkip, "SKIP:" + StripName(target),
                      static_cast<int>(context.strip_width / 64.0 * 10), target);
    observer.SetStatusText(SkipStatusText(context.texts, source, target));
}

}  // namespace tavio
