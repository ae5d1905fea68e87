#include "engine/plan_copies.h"

#include <map>

#include "app/settings.h"
#include "engine/clash.h"
#include "engine/copy_in_output.h"
#include "engine/dcim_list.h"
#include "engine/job_history.h"
#include "engine/job_report.h"
#include "engine/name_lookup.h"
#include "engine/rotation.h"
#include "engine/same_content.h"
#include "engine/shot_decisions.h"
#include "engine/skip_imported.h"
#include "naming/lists.h"
#include "platform/file_ops.h"

namespace tavio {

namespace {

// The output as the plan goes: the disk with the names of the plan's earlier copies taken.
class PlannedNames : public NameLookup {
public:
    bool Exists(const std::string& path) const override {
        return m_taken.count(path) != 0 || m_disk.Exists(path);
    }
    bool SameContent(const std::string& source, const std::string& path) const override {
        const auto taken = m_taken.find(path);
        return taken != m_taken.end() ? IsSameContent(source, taken->second)
                                      : m_disk.SameContent(source, path);
    }
    bool Planned(const std::string& path) const { return m_taken.count(path) != 0; }
    void Take(const std::string& path, const std::string& source) { m_taken[path] = source; }

private:
    DiskNames m_disk;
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

std::vector<PlannedCopy> PlanCopies(const CDcimList& list, const JobSettings& s,
                                    const std::string& history_path, JobObserver& observer,
                                    std::vector<JobFailure>& failures) {
    const ClashSettings clash = ClashSettingsOf(s);
    JobReport report(observer, failures);
    JobHistory history;
    // Asked also without -skipimported: it tells a stopped run's copies from earlier imports.
    if (!history_path.empty() && PathExists(history_path)) history.Open(report, history_path);
    PlannedNames names;
    ShotDecisions shots;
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

        if (s.m_SKIP_IMPORTED) {
            if (const std::optional<EarlierImport> earlier =
                    FindEarlierImport(f, i, false, history, report)) {
                p.what =
                    "skip: imported before (the import history knows its content; its copy "
                    "went to " +
                    earlier->first_target + ")";
                plan.push_back(std::move(p));
                continue;
            }
        }
        const bool may_be_turned = RequestedTurn(RotationRequestOf(s, std::string(), f)) != 0;
        const std::optional<CopyInOutput> found =
            FindCopyInOutput(source, static_cast<std::uint64_t>(f.size), planned, clash,
                             may_be_turned, &history, &report, !f.inner_ext.empty());
        if (found) {
            p.row.dst_dir = FolderOf(found->path);
            p.row.dst_name = NameOf(found->path);
            p.what = "skip: imported already (the same content is there)";
            plan.push_back(std::move(p));
            continue;
        }
        // A shot's files keep one name, as in the job.
        const ClashOutcome decision = shots.For(list, i, clash, false, names);
        p.row.dst_dir = FolderOf(decision.target);
        p.row.dst_name = NameOf(decision.target);
        if (decision.decision == ClashDecision::kSkip) {
            if (clash.mode == ClashMode::kSerial && !clash.m_SMARTREPLACE)
                p.what = "skip: no free serial number";
            else if (clash.m_SMARTREPLACE && names.SameContent(source, decision.target))
                p.what = "skip: the same content is there";
            else if (clash.mode == ClashMode::kSerial)
                p.what = "skip: no free serial number";
            else if (!names.Exists(decision.target))
                p.what = "skip: another file of its shot finds its name taken";
            else if (names.Planned(planned))
                p.what = "skip: an earlier file of this plan takes the name";
            else
                p.what = "skip: a file of that name is there";
        } else {
            p.copied = true;
            if (decision.target_numbered)
                p.what = "copy with a serial number";
            else if (names.Exists(decision.target))
                p.what = "replace the file there";
            else
                p.what = "copy";
            names.Take(decision.target, source);
        }
        plan.push_back(std::move(p));
    }
    return plan;
}

}  // namespace tavio
