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

// Serial mode without smart copy, `path` holding the source's bytes: whether it is a copy that a
// stopped run of this job left rather than an earlier import's. A copy the history knows nothing
// of (none kept, or a run stopped before its record's batch was committed) is taken for the
// stopped run's: numbering it anew would leave a duplicate.
bool StoppedRunsCopy(const std::string& source, std::uint64_t size, const std::string& path,
                     JobHistory* history, JobReport* report) {
    if (!history || !report || !history->Active()) return true;
    for (const ImportRecord& r : history->FindByTarget(*report, path)) {
        if (r.source != source || r.size != size) continue;
        // The newest record of this source there: unverified, or verified with its original
        // going, it is a stopped run's; verified and kept, an earlier import's.
        return !r.verified || r.original_deleted;
    }
    return true;
}

}  // namespace

std::optional<CopyInOutput> FindCopyInOutput(
    const std::string& source, std::uint64_t size, const std::string& target,
    const ClashSettings& clash, bool may_be_turned, JobHistory* history, JobReport* report,
    bool inner_ext, const std::function<bool(const std::string&)>& written) {
    // Where a re-import makes a numbered copy of content already there, as designed.
    const bool numbers_again = clash.mode == ClashMode::kSerial && !clash.m_SMARTREPLACE;
    std::optional<ContentHash> source_hash;
    for (long k = 0;; ++k) {
        std::optional<std::string> name = target;
        if (k > 0) {
            if (clash.mode != ClashMode::kSerial) break;
            name = SerialNameOf(target, clash.m_serialChar, clash.m_serialColumn, k, inner_ext);
            if (!name) break;
        }
        // A name an earlier file of this plan writes holds that file's bytes by then.
        if (written && written(*name)) continue;
        const FileStatus there = ReadFileStatus(*name);
        if (!there.exists) {
            // A numbered name may be taken where the plain one is free: when always asked for,
            // and for a shot numbered whole because another member's name was taken.
            if (k == 0 && clash.mode == ClashMode::kSerial) continue;
            break;
        }
        if (!there.is_regular) continue;
        bool same = there.size == size && IsSameContent(source, *name);
        if (same && numbers_again && !StoppedRunsCopy(source, size, *name, history, report))
            same = false;
        if (same && !may_be_turned) return CopyInOutput{*name, {}, false};
        if (history && report && history->Active()) {
            if (std::optional<CopyInOutput> recorded =
                    RecordedCopy(source, size, *name, *history, *report, source_hash))
                return recorded;
        }
        // Still the card's bytes where a turned copy belongs: a run stopped before the turn.
        if (same) return CopyInOutput{*name, {}, true};
    }
    return std::nullopt;
}

}  // namespace tavio
