#include "engine/skip_imported.h"

#include "engine/dcim_list.h"
#include "engine/job_history.h"
#include "engine/job_report.h"
#include "engine/same_content.h"

namespace tavio {

namespace {

// A record that a job stopped before its check left unverified: its first copy still holds the
// source's bytes, or, turned, the bytes recorded for it beside the source's own hash.
bool StillHoldsTheCopy(const ImportRecord& r, const std::string& source,
                       std::optional<ContentHash>& source_hash) {
    const ImportTarget& first = r.targets.front();
    if (IsSameContent(source, first.path)) return true;
    if (r.hash == ContentHash{} || first.hash == ContentHash{}) return false;
    if (!source_hash) source_hash = HashFile(source);
    return source_hash && *source_hash == r.hash && HashFile(first.path) == first.hash;
}

}  // namespace

std::optional<EarlierImport> FindEarlierImport(const DcimFile& f, int index, bool delete_original,
                                               JobHistory& history, JobReport& report) {
    const auto size = static_cast<std::uint64_t>(f.size);
    EarlierImport found;
    found.original = GroupedFileOf(f, index, delete_original);
    found.original.copied_now = false;
    found.original.record = false;  // recorded already
    std::optional<ContentHash>& source_hash = found.original.source_hash;
    if (history.KnowsSize(size)) {
        ++report.lookup_hashes;
        // An unreadable file is not skipped: its copy fails and says why.
        source_hash = HashFile(found.original.source);
        if (!source_hash) return std::nullopt;
        if (const std::optional<ImportRecord> earlier = history.Find(report, *source_hash, size);
            earlier && !earlier->targets.empty()) {
            found.first_target = earlier->targets.front().path;
            for (const ImportTarget& t : earlier->targets)
                found.original.copies.push_back({t.path, t.hash, {}});
            return found;
        }
    }
    for (const ImportRecord& r : history.FindUnverified(report, found.original.source, size)) {
        if (r.targets.empty() || !StillHoldsTheCopy(r, found.original.source, source_hash))
            continue;
        // Verified and recorded as this job's own copies are.
        found.original.record = true;
        found.first_target = r.targets.front().path;
        for (const ImportTarget& t : r.targets)
            found.original.copies.push_back(
                {t.path, t.hash == ContentHash{} ? std::nullopt : std::optional(t.hash), {}});
        return found;
    }
    return std::nullopt;
}

}  // namespace tavio
