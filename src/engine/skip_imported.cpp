#include "engine/skip_imported.h"

#include "engine/dcim_list.h"
#include "engine/job_history.h"
#include "engine/job_report.h"

namespace tavio {

std::optional<EarlierImport> FindEarlierImport(const DcimFile& f, int index, bool delete_original,
                                               JobHistory& history, JobReport& report) {
    const auto size = static_cast<std::uint64_t>(f.size);
    if (!history.KnowsSize(size)) return std::nullopt;
    EarlierImport found;
    found.original = GroupedFileOf(f, index, delete_original);
    found.original.copied_now = false;
    ++report.lookup_hashes;
    // An unreadable file is not skipped: its copy fails and says why.
    found.original.source_hash = HashFile(found.original.source);
    if (!found.original.source_hash) return std::nullopt;
    const std::optional<ImportRecord> earlier =
        history.Find(report, *found.original.source_hash, size);
    if (!earlier || earlier->targets.empty()) return std::nullopt;
    found.first_target = earlier->targets.front().path;
    for (const ImportTarget& t : earlier->targets)
        found.original.copies.push_back({t.path, t.hash});
    return found;
}

}  // namespace tavio
