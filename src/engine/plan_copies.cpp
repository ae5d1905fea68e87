#include "engine/plan_copies.h"

#include <map>
#include <utility>

#include "app/settings.h"
#include "engine/clash.h"
#include "engine/copied_contents.h"
#include "engine/copy_in_output.h"
#include "engine/dcim_list.h"
#include "engine/deletion_group.h"
#include "engine/job_history.h"
#include "engine/job_names.h"
#include "engine/job_report.h"
#include "engine/name_length.h"
#include "engine/name_lookup.h"
#include "engine/rotation.h"
#include "engine/same_content.h"
#include "engine/shot_decisions.h"
#include "engine/skip_imported.h"
#include "naming/lists.h"
#include "platform/disk.h"
#include "platform/file_ops.h"

namespace tavio {

namespace {

// The output as the plan goes: the disk as the job finds it, with the names of the plan's earlier
// copies taken.
class PlannedNames : public NameLookup {
public:
    explicit PlannedNames(JobNames disk) : m_disk(std::move(disk)) {}
    bool Exists(const std::string& path) const override {
        return m_taken.count(path) != 0 || m_disk.Exists(path);
    }
    bool SameContent(const std::string& source, const std::string& path) const override {
        const auto taken = m_taken.find(path);
        return taken != m_taken.end() ? IsSameContent(source, taken->second)
                                      : m_disk.SameContent(source, path);
    }
    bool KeepsDeletedOriginal(const std::string& path) const override {
        const auto taken = m_taken.find(path);
        return taken != m_taken.end() ? m_disk.KeepsDeletedOriginalOf(path, taken->second)
                                      : m_disk.KeepsDeletedOriginal(path);
    }
    bool Planned(const std::string& path) const { return m_taken.count(path) != 0; }
    void Take(const std::string& path, const std::string& source) { m_taken[path] = source; }

private:
    JobNames m_disk;
    std::map<std::string, std::string> m_taken;  // name: the source planned for it
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string PlanWords(const PlannedCopy& p) {
    const FileOutcome& o = p.outcome;
    switch (o.fate) {
        case FileFate::kCopied:
            switch (o.reason) {
                case FateReason::kNumbered:
                    return "copy with a serial number";
                case FateReason::kReplacesFile:
                    return "replace the file there";
                case FateReason::kRemadeCopy:
                    return "copy again over the unfinished copy a stopped run left";
                default:
                    return "copy";
            }
        case FileFate::kReplaced:
            return "copy, then replaced by a later file of this plan with the same name (" +
                   p.detail + "); the original stays";
        case FileFate::kFailed:
            return "fail: " + p.detail;
        case FileFate::kDuplicate:
            return "skip: a duplicate (an earlier file of the card holds the same content; its "
                   "copy goes to " +
                   p.detail + ")";
        case FileFate::kImported:
            if (o.reason == FateReason::kKnownToHistory)
                return "skip: imported before (the import history knows its content; its copy "
                       "went to " +
                       p.detail + ")";
            return "skip: imported already (the same content is there)";
        case FileFate::kSkipped:
            switch (o.reason) {
                case FateReason::kSameContent:
                    return "skip: the same content is there";
                case FateReason::kNoSerial:
                    return "skip: no free serial number";
                case FateReason::kShotNameTaken:
                    return "skip: another file of its shot finds its name taken";
                case FateReason::kTakenByJob:
                    return "skip: an earlier file of this plan takes the name";
                default:
                    return "skip: a file of that name is there";
            }
        default:
            return {};
    }
}

std::vector<PlannedCopy> PlanCopies(const CDcimList& list, const JobSettings& s,
                                    const std::string& history_path, JobObserver& observer,
                                    std::vector<JobFailure>& failures) {
    const ClashSettings clash = ClashSettingsOf(s);
    JobReport report(observer, failures, list.GetCount());
    JobHistory history;
    // Asked also without -skipimported: it tells a stopped run's copies from earlier imports.
    if (!history_path.empty() && PathExists(history_path)) history.Open(report, history_path);
    const DeletionGroup none(history, SystemDisk());
    PlannedNames names(JobNames(history, none, report));
    ShotDecisions shots;
    CopiedContents contents;
    contents.Start(list);
    NameLimits limits;
    const auto planned_here = [&names](const std::string& path) { return names.Planned(path); };
    std::map<std::string, int> last_writer;  // overwrite mode: the plan's copies, by name
    std::vector<PlannedCopy> plan;
    for (int i = 0; i < list.GetCount(); ++i) {
        const DcimFile& f = list.GetAt(i);
        const std::string source = f.src_dir + f.src_name;
        const std::string planned = f.dst_dir + f.dst_name;
        PlannedCopy p;
        p.row = {f.src_dir, f.src_name, f.dst_dir, f.dst_name};
        const int outputs = UsesVideoFolders(f) ? list.VideoOutCount() : list.OutCount();
        for (int j = 1; j < outputs; ++j)
            p.further.push_back(f.dst_dirs[j]);
        const auto settle = [&](FileFate fate, FateReason reason = FateReason::kNone) {
            report.files.Settle(i, fate, reason);
            p.outcome = report.files.At(i);
            p.what = PlanWords(p);
            plan.push_back(std::move(p));
        };

        if (const std::optional<EarlierCopy> earlier = contents.Find(list, i, report.files)) {
            report.files.At(i).other = earlier->index;
            p.detail = earlier->target;
            p.row.dst_dir = FolderOf(earlier->target);
            p.row.dst_name = NameOf(earlier->target);
            settle(FileFate::kDuplicate);
            continue;
        }
        if (s.m_SKIP_IMPORTED) {
            if (const std::optional<EarlierImport> earlier =
                    FindEarlierImport(f, i, false, history, report)) {
                p.detail = earlier->first_target;
                p.row.dst_dir = FolderOf(earlier->first_target);
                p.row.dst_name = NameOf(earlier->first_target);
                settle(FileFate::kImported, FateReason::kKnownToHistory);
                continue;
            }
        }
        const bool may_be_turned = RequestedTurn(RotationRequestOf(s, std::string(), f)) != 0;
        const std::optional<CopyInOutput> found =
            FindCopyInOutput(source, static_cast<std::uint64_t>(f.size), planned, clash,
                             may_be_turned, &history, &report, !f.inner_ext.empty(), planned_here);
        std::string target;
        FateReason copy_reason = FateReason::kNone;
        if (found) {
            p.row.dst_dir = FolderOf(found->path);
            p.row.dst_name = NameOf(found->path);
            if (!found->unfinished) {
                settle(FileFate::kImported, FateReason::kInOutput);
                continue;
            }
            target = found->path;
            copy_reason = FateReason::kRemadeCopy;
        } else {
            // A shot's files keep one name, as in the job.
            const ClashOutcome decision = shots.For(list, i, clash, false, names);
            p.row.dst_dir = FolderOf(decision.target);
            p.row.dst_name = NameOf(decision.target);
            report.files.At(i).target_numbered = decision.target_numbered;
            if (decision.decision == ClashDecision::kSkip) {
                FateReason why = FateReason::kNameTaken;
                if (clash.mode == ClashMode::kSerial && !clash.m_SMARTREPLACE)
                    why = FateReason::kNoSerial;
                else if (clash.m_SMARTREPLACE && names.SameContent(source, decision.target))
                    why = FateReason::kSameContent;
                else if (clash.mode == ClashMode::kSerial)
                    why = FateReason::kNoSerial;
                else if (!names.Exists(decision.target))
                    why = FateReason::kShotNameTaken;
                else if (names.Planned(planned))
                    why = FateReason::kTakenByJob;
                settle(FileFate::kSkipped, why);
                continue;
            }
            target = decision.target;
            copy_reason = decision.target_numbered        ? FateReason::kNumbered
                          : names.Exists(decision.target) ? FateReason::kReplacesFile
                                                          : FateReason::kNone;
        }
        std::optional<Reason> too_long = limits.WhyTooLong(target);
        for (const std::string& folder : p.further)
            if (!too_long) too_long = limits.WhyTooLong(folder + NameOf(target));
        if (too_long) {
            p.detail = too_long->English();
            settle(FileFate::kFailed, FateReason::kNameTooLong);
            continue;
        }
        names.Take(target, source);
        contents.Add(list, i, target);
        if (clash.mode == ClashMode::kOverwrite) {
            // As the job tells it: the earlier copy of this name is replaced, not copied.
            const auto [writer, first] = last_writer.try_emplace(target, i);
            if (!first) {
                PlannedCopy& earlier = plan.at(static_cast<std::size_t>(writer->second));
                if (earlier.outcome.fate == FileFate::kCopied) {
                    report.files.Settle(writer->second, FileFate::kReplaced);
                    report.files.At(writer->second).other = i;
                    earlier.outcome = report.files.At(writer->second);
                    earlier.detail = source;
                    earlier.what = PlanWords(earlier);
                }
                writer->second = i;
            }
        }
        settle(FileFate::kCopied, copy_reason);
    }
    return plan;
}

}  // namespace tavio
