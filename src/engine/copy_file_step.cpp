#include "engine/copy_file_step.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/copy_to_outputs.h"
#include "engine/dcim_list.h"
#include "engine/grouped_file.h"
#include "engine/job_context.h"
#include "engine/job_report.h"
#include "engine/name_lookup.h"
#include "engine/picture_steps.h"
#include "engine/rotation.h"
#include "engine/skip_file.h"
#include "engine/skip_imported.h"
#include "engine/strip_entry.h"
#include "engine/transfer.h"
#include "naming/lists.h"
#include "platform/local_time.h"

namespace tavio {

namespace {

// Tells the front end that the copy of a file begins, with the figures of its status text.
void AnnounceFile(const CopyLoopInputs& in, int i, int n, const std::string& source,
                  const std::string& target, double copied_bytes) {
    JobObserver& observer = *in.context.observer;
    FileProgress progress;
    progress.index = i;
    progress.count = n;
    progress.copied_bytes = copied_bytes;
    progress.total_bytes = in.total_bytes;
    progress.elapsed = in.context.clock() - in.start;
    progress.remaining = RemainingSeconds(progress.elapsed, copied_bytes, in.total_bytes);
    progress.source = source;
    progress.target = target;
    observer.OnFileStarted(progress);
    observer.SetStatusText(CopyStatusText(in.context.texts, source, target, copied_bytes,
                                          in.total_bytes, progress.elapsed, progress.remaining));
}

// The copied file as the deletion group takes it, which deletes its original (when asked) once
// every copy is durable and read back, and records it in the import history.
GroupedFile GroupedCopiesOf(const DcimFile& f, int i, bool delete_original,
                            const std::vector<std::string>& copies) {
    GroupedFile file = GroupedFileOf(f, i, delete_original);
    for (const std::string& copy : copies)
        file.copies.push_back({copy, std::nullopt});
    return file;
}

}  // namespace

FileStepResult CopyFileStep(const CopyLoopInputs& in, CopyLoopParts& parts, CDcimList& list, int i,
                            JobReport& report) {
    const JobSettings& s = in.settings;
    const JobContext& context = in.context;
    JobObserver& observer = *context.observer;
    const int n = list.GetCount();
    const DcimFile& f = list.GetAt(i);
    parts.pictures.Reach(i);

    const std::string source = f.src_dir + f.src_name;
    if (s.m_SKIP_IMPORTED) {
        if (std::optional<EarlierImport> earlier =
                FindEarlierImport(f, i, s.b_deleteok != 0, parts.history, report)) {
            if (earlier->original.delete_original)
                parts.group.Add(report, std::move(earlier->original), false);
            SkipFile(source, earlier->first_target, context, report);
            return FileStepResult::kSkipped;
        }
    }

    // Folders, then the clash decision on the names as they are now.
    std::string target = f.dst_dir + f.dst_name;
    // Only JPEG files get thumbnails: an empty path keeps the clash decision from giving
    // serial numbers to thumbnails that are never written.
    std::string thumb =
        s.b_thumb && f.kind == kKindJpeg ? f.thumb_dir + f.thumb_name : std::string();
    const int outputs = f.kind == kKindVideo ? list.VideoOutCount() : list.OutCount();
    parts.folders.Make(f.dst_dir, report);
    for (int j = 1; j < outputs; ++j)
        parts.folders.Make(f.dst_dirs[j], report);
    if (s.b_thumb) parts.folders.Make(f.thumb_dir, report);  // for every kind, as designed

    const ClashOutcome decision = ResolveNameClash(source, target, thumb, in.clash, DiskNames());
    target = decision.target;
    thumb = decision.thumb;
    if (decision.target_numbered) ++report.counters.serial_count;
    if (decision.thumb_numbered) ++report.counters.thumb_serial_count;
    if (decision.decision == ClashDecision::kSkip) {
        SkipFile(source, target, context, report);
        return FileStepResult::kSkipped;
    }

    AnnounceFile(in, i, n, source, target, report.copied_bytes);
    parts.lamps.Use(f.src_dir);
    parts.lamps.Set(2);
    std::vector<std::string> copies = {target};
    const std::string tail = target.substr(std::min(f.dst_dir.size(), target.size()));
    for (int j = 1; j < outputs; ++j)
        copies.push_back(f.dst_dirs[j] + tail);
    const bool may_be_turned = RequestedTurn(RotationRequestOf(s, context.program_folder, f)) != 0;
    CopyOptions options;
    options.abandon = context.abandon;
    options.target_free = decision.target_free;
    options.modified = f.file_time;  // given again below only if the copy is rewritten
    // Copies whose originals go soon start to the disk at once; one to be turned, once turned.
    options.start_writeback = s.b_deleteok && !may_be_turned;
    options.disk = context.disk;
    const OutputCopies copied = CopyToEveryOutput(
        source, copies, options, in.clash.mode == ClashMode::kOverwrite, context.sleeper, report);
    if (!copied.copied) {
        parts.lamps.Set(0);
        list.SetCopied(i, false);
        ++report.counters.error_count;
        return FileStepResult::kFailed;
    }
    parts.protected_files.Add(copied.identities);

    // Lamp 2 again after each step: the scene lets a lamp of 1 fade, and the file is not done.
    if (parts.exporter && !parts.exporter->Add(target))
        report.Fail(FailureStep::kExport, target, "a name with a line break cannot be exported");
    parts.lamps.Set(2);
    list.SetCopied(i, true);
    report.copied_bytes += f.size;
    if (s.b_deleteok || parts.history.Active())
        parts.group.Add(report, GroupedCopiesOf(f, i, s.b_deleteok != 0, copies), may_be_turned);
    ++report.counters.copied_count;
    parts.lamps.Set(2);
    bool turned = false;
    if (f.kind == kKindPicture || f.kind == kKindVideo) {
        AddStripEntry(observer, StripEntry::Kind::kFile, StripName(target),
                      static_cast<int>(context.strip_width / 64.0 * 48), target);
    } else if (f.kind == kKindJpeg) {
        turned = PictureSteps({i, target, thumb, decision.thumb_allowed}, list, s, context,
                              parts.pictures, parts.protected_files, parts.lamps, report);
        if (turned) parts.group.NoteTurned(target);
    }
    parts.lamps.Set(1);
    if (turned) StampFileTime(target, f.file_time, *context.disk, context.sleeper);
    return FileStepResult::kCopied;
}

}  // namespace tavio
