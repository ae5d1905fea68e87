#include "engine/job_history.h"

#include "engine/job_step.h"
#include "platform/volume_label.h"

namespace tavio {

void JobHistory::Open(CopyPhase& p, const std::string& path) {
    m_path = path;
    if (path.empty()) return;
    std::string error;
    if (!m_db.Open(path, &error)) Drop(p, error);
}

std::optional<ImportRecord> JobHistory::Find(CopyPhase& p, const ContentHash& hash,
                                             std::uint64_t size) {
    if (!Active()) return std::nullopt;
    std::string error;
    std::optional<ImportRecord> found = m_db.Find(hash, size, &error);
    if (!found && !error.empty()) Drop(p, error);
    return found;
}

void JobHistory::Add(CopyPhase& p, const std::vector<ImportRecord>& records) {
    if (!Active()) return;
    std::string error;
    if (!m_db.Add(records, &error)) Drop(p, error);
}

const std::string& JobHistory::VolumeLabel(const std::string& source_dir) {
    auto found = m_labels.find(source_dir);
    if (found == m_labels.end())
        found = m_labels.emplace(source_dir, VolumeLabelOf(source_dir)).first;
    return found->second;
}

void JobHistory::Drop(CopyPhase& p, const std::string& reason) {
    m_db.Close();
    p.Fail(FailureStep::kHistory, m_path, reason + "; the job goes on without the import history");
}

}  // namespace tavio
