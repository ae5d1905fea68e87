#include "engine/job_names.h"

#include <optional>

#include "engine/deletion_group.h"
#include "engine/job_history.h"
#include "history/content_hash.h"

namespace tavio {

bool JobNames::KeepsDeletedOriginal(const std::string& path) const {
    return KeepsDeletedOriginalOf(path, path);
}

bool JobNames::KeepsDeletedOriginalOf(const std::string& path, const std::string& holder) const {
    if (m_group.IsCopyOfDeletedOriginal(path)) return true;
    if (!m_history.Active()) return false;
    std::optional<ContentHash> there;
    for (const ImportRecord& r : m_history.FindByTarget(m_report, path)) {
        if (!r.verified || !r.original_deleted) continue;
        for (const ImportTarget& t : r.targets) {
            if (t.path != path) continue;
            if (!there) there = HashFile(holder);
            if (there && *there == t.hash) return true;
        }
    }
    return false;
}

}  // namespace tavio
