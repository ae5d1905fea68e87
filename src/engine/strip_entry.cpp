#include "engine/strip_entry.h"

namespace tavio {

void AddStripEntry(JobObserver& observer, StripEntry::Kind kind, std::string text, int height,
                   const std::string& target) {
    StripEntry entry;
    entry.kind = kind;
    entry.text = std::move(text);
    entry.height = height;
    entry.target = target;
    observer.AddStripEntry(entry);
}

}  // namespace tavio
