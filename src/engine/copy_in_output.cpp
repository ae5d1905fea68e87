#include "engine/copy_in_output.h"

#include "engine/job_history.h"
#include "engine/same_content.h"
#include "platform/file_status.h"

namespace tavio {

namespace {

// What the history says of `path` as a copy of this content: a turned copy holding what was
// recorded, or a copy recorded before its turn and not since.
std::optional<CopyInOutput> RecordedCopy(const std::string& source, std::uint64_t size,
                                         const std::string& path, JobHistory& history,
                                         JobReport& report,
                                         std::optional<ContentHash>& source_hash) {
    bool unfinished = false;
    for (const ImportRecord& r : history.FindByTarget(report, path)) {
        if (r.size != size || r.hash == ContentHash{}) continue;
        if (!source_hash) source_hash = HashFile(source);
        if (!source_hash) return std::nullopt;
        if (!(*source_hash == r.hash)) continue;
        for (const ImportTarget& t : r.targets) {
            if (t.path != path) continue;
            if (t.hash == ContentHash{}) {
                unfinished = true;
            } else if (!(t.hash == r.hash) && HashFile(path) == t.hash) {
                return CopyInOutput{path, t.hash, false};
            }
        }
        // The newest record of the copy decides.
        break;
    }
    if (unfinished) return CopyInOutput{path, std::nullopt, true};
    return std::nullopt;
}

}  // namespace

std::optional<CopyInOutput> FindCopyInOutput(const std::string& source, std::uint64_t size,
                                             const std::string& target, const ClashSettings& clash,
                                             bool may_be_turned, JobHistory* history,
                                             JobReport* report) {
    std::optional<ContentHash> source_hash;
    for (long k = 0;; ++k) {
        std::optional<std::string> name = target;
        if (k > 0) {
            if (clash.mode != ClashMode::kSerial) break;
            name = SerialNameOf(target, clash.m_serialChar, clash.m_serialColumn, k);
            if (!name) break;
        }
        const FileStatus there = ReadFileStatus(*name);
        if (!there.exists) {
            // A serial number is taken even where the plain name is free when always asked for.
            if (k == 0 && clash.mode == ClashMode::kSerial && clash.m_ALWAYSSN) continue;
            break;
        }
        if (!there.is_regular) continue;
        const bool same = there.size == size && IsSameContent(source, *name);
        if (same && !may_be_turned) return CopyInOutput{*name, {}, false};
        if (history && report && history->Active()) {
            if (std::optional<CopyInOutput> recorded =
                    RecordedCopy(source, size, *name, *history, *report, source_hash))
                return recorded;
        }
        if (same) return CopyInOutput{*name, {}, false};
    }
    return std::nullopt;
}

}  // namespace tavio
