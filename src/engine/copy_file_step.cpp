#include "engine/copy_file_step.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/copy_in_output.h"
#include "engine/copy_to_outputs.h"
#include "engine/dcim_list.h"
#include "engine/grouped_file.h"
#include "engine/job_context.h"
#include "engine/job_names.h"
#include "engine/job_report.h"
#include "engine/name_lookup.h"
#include "engine/picture_steps.h"
#include "engine/rotation.h"
#include "engine/shot_decisions.h"
#include "engine/skip_file.h"
#include "engine/skip_imported.h"
#include "engine/strip_entry.h"
#include "engine/transfer.h"
#include "naming/lists.h"
#include "platform/local_time.h"

namespace tavio {

namespace {

constexpr double kHashWhileCopyingBelow = 1 << 20;

}  // namespace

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

// The paths of a file's copies when its first copy is `target`: the same name below each of
// its `outputs` folders, the first one's first.
std::vector<std::string> CopyPaths(const DcimFile& f, const std::string& target, int outputs) {
    std::vector<std::string> copies = {target};
    const std::string tail = target.substr(std::min(f.dst_dir.size(), target.size()));
    for (int j = 1; j < outputs; ++j)
        copies.push_back(f.dst_dirs[j] + tail);
    return copies;
}

// The copied file as the deletion group takes it, which deletes its original (when asked) once
// every copy is durable and read back, and records it in the import history.
GroupedFile GroupedCopiesOf(const DcimFile& f, int i, bool delete_original,
                            const std::vector<std::string>& copies, const OutputCopies& made) {
    GroupedFile file = GroupedFileOf(f, i, delete_original);
    for (std::size_t k = 0; k < copies.size(); ++k)
        file.copies.push_back(
            {copies[k], std::nullopt, k < made.written.size() ? made.written[k] : std::nullopt});
    return file;
}

// A file imported before: not copied again, counted as a skip of its own kind; with deletion on,
// its original goes once the copies are found durable and whole, as a fresh copy's would.
void SkipImported(int i, FateReason why, const std::string& source, const std::string& first_copy,
                  const JobContext& context, JobReport& report) {
    SkipFile(source, first_copy, context);
    report.files.Settle(i, FileFate::kImported, why);
}

// A file whose copy an earlier run left in the output (`found`): the copies into the further
// output folders are made where they are missing, and the file is grouped as imported.
FileStepResult TakeCopyInOutput(const CopyLoopInputs& in, CopyLoopParts& parts, const DcimFile& f,
                                int i, const CopyInOutput& found, int outputs, JobReport& report) {
    const JobSettings& s = in.settings;
    const JobContext& context = in.context;
    const std::string source = f.src_dir + f.src_name;
    std::vector<std::string> further = CopyPaths(f, found.path, outputs);
    further.erase(further.begin());
    OutputCopies made;
    if (!further.empty()) {
        CopyOptions options;
        options.abandon = context.abandon;
        options.start_writeback = s.b_deleteok != 0;
        options.disk = context.disk;
        const JobNames names(parts.history, parts.group, report);
        made =
            CopyToFurtherOutputs(source, further, options, in.clash.mode == ClashMode::kOverwrite,
                                 context.sleeper, report, &names);
        if (!made.copied) {
            parts.lamps.Use(f.src_dir);
            parts.lamps.Set(0);
            report.files.Settle(i, FileFate::kFailed, FateReason::kCopyFailed);
            parts.group.KeepShot(f.shot);
            return FileStepResult::kFailed;
        }
        parts.protected_files.Add(made.identities);
    }
    SkipImported(i, FateReason::kInOutput, source, found.path, context, report);
    if (!s.b_deleteok && !parts.history.Active()) return FileStepResult::kSkipped;
    GroupedFile file = GroupedFileOf(f, i, s.b_deleteok != 0);
    file.copied_now = false;
    file.copies.push_back({found.path, found.expected, std::nullopt, found.expected.has_value()});
    for (std::size_t k = 0; k < further.size(); ++k)
        file.copies.push_back({further[k], std::nullopt, made.written[k]});
    parts.group.Add(report, std::move(file), false);
    return FileStepResult::kSkipped;
}

// Overwrite mode: file `i` wrote `target`. An earlier file of this job whose copy it was is
// replaced: neither copied nor failed, its original kept (the deletion group keeps it).
void NoteWriter(CopyLoopParts& parts, const CDcimList& list, int i, const std::string& target,
                JobReport& report) {
    const auto [writer, first] = parts.last_writer.try_emplace(target, i);
    if (first) return;
    const int earlier = writer->second;
    writer->second = i;
    if (report.files.At(earlier).fate != FileFate::kCopied) return;
    report.files.Settle(earlier, FileFate::kReplaced);
    report.files.At(earlier).other = i;
    report.copied_bytes -= list.GetAt(earlier).size;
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
    // A folder copied twice on the card: the bytes are in the output already, under the earlier
    // file's name. Its original stays, as a skipped file's does.
    if (const std::optional<EarlierCopy> earlier = parts.contents.Find(list, i, report.files)) {
        SkipFile(source, earlier->target, context, f.kind != kKindSidecar);
        report.files.Settle(i, FileFate::kDuplicate);
        report.files.At(i).other = earlier->index;
        if (s.b_deleteok) parts.group.KeepShot(f.shot);
        return FileStepResult::kSkipped;
    }
    if (s.m_SKIP_IMPORTED) {
        if (std::optional<EarlierImport> earlier =
                FindEarlierImport(f, i, s.b_deleteok != 0, parts.history, report)) {
            if (earlier->original.delete_original || earlier->original.record)
                parts.group.Add(report, std::move(earlier->original), false);
            SkipImported(i, FateReason::kKnownToHistory, source, earlier->first_target, context,
                         report);
            return FileStepResult::kSkipped;
        }
    }

    // Folders, then the clash decision on the names as they are now.
    std::string target = f.dst_dir + f.dst_name;
    std::string thumb = PlannedThumb(list, i, s.b_thumb != 0);
    const int outputs = UsesVideoFolders(f) ? list.VideoOutCount() : list.OutCount();
    parts.folders.Make(f.dst_dir, report);
    for (int j = 1; j < outputs; ++j)
        parts.folders.Make(f.dst_dirs[j], report);
    if (s.b_thumb) parts.folders.Make(f.thumb_dir, report);  // for every kind, as designed

    // What a run of this job that was stopped left in the output is this file's copy: taken, not
    // copied once more under another name, whatever the clash policy.
    const bool may_be_turned = RequestedTurn(RotationRequestOf(s, context.program_folder, f)) != 0;
    const std::optional<CopyInOutput> found =
        FindCopyInOutput(source, static_cast<std::uint64_t>(f.size), target, in.clash,
                         may_be_turned, &parts.history, &report, !f.inner_ext.empty());
    if (found && !found->unfinished)
        return TakeCopyInOutput(in, parts, f, i, *found, outputs, report);

    ClashOutcome decision;
    if (found) {
        // A copy of this job's own that a stopped run left half-done (not yet turned): made
        // again over it.
        target = found->path;
    } else {
        // A shot's files keep one name: decided for all of them as its first comes.
        decision = parts.shots.For(list, i, in.clash, s.b_thumb != 0,
                                   JobNames(parts.history, parts.group, report));
        target = decision.target;
        thumb = decision.thumb;
        if (decision.kept_deleted_original)
            report.Fail(
                FailureStep::kNotReplaced, f.dst_dir + f.dst_name,
                decision.decision == ClashDecision::kSkip
                    ? Reason::Own(kTextDeletedOriginalsCopyKept)
                    : Reason::Own(kTextDeletedOriginalsCopyKeptCopiedAs, {Reason::Given(target)}),
                0, source);
        report.files.At(i).target_numbered = decision.target_numbered;
        report.files.At(i).thumb_numbered = decision.thumb_numbered;
        if (decision.decision == ClashDecision::kSkip) {
            SkipFile(source, target, context, f.kind != kKindSidecar);
            report.files.Settle(i, FileFate::kSkipped);
            if (s.b_deleteok) parts.group.KeepShot(f.shot);  // the shot stays whole on the card
            return FileStepResult::kSkipped;
        }
    }

    const std::vector<std::string> copies = CopyPaths(f, target, outputs);
    // Said before anything is written, as the plan says it.
    for (const std::string& copy : copies) {
        if (const std::optional<Reason> why = parts.name_limits.WhyTooLong(copy)) {
            parts.lamps.Use(f.src_dir);
            parts.lamps.Set(0);
            report.Fail(copy == copies.front() ? FailureStep::kCopy : FailureStep::kFurtherCopy,
                        copy, *why, ENAMETOOLONG, source);
            report.files.Settle(i, FileFate::kFailed, FateReason::kNameTooLong);
            parts.group.KeepShot(f.shot);
            return FileStepResult::kFailed;
        }
    }
    AnnounceFile(in, i, n, source, target, report.copied_bytes);
    parts.lamps.Use(f.src_dir);
    parts.lamps.Set(2);
    CopyOptions options;
    options.abandon = context.abandon;
    options.target_free = decision.target_free;
    options.modified = f.file_time;  // given again below only if the copy is rewritten
    // Copies whose originals go soon start to the disk at once; one to be turned, once turned.
    options.start_writeback = s.b_deleteok && !may_be_turned;
    options.disk = context.disk;
    const bool grouped = s.b_deleteok || parts.history.Active();
    // Recorded but never read back (no original goes): a small file is hashed while it is
    // copied, in one read and one write. A large one moves in the kernel and is hashed from the
    // page cache on the checker thread, beside the next copies.
    std::optional<ContentHasher> hasher;
    if (grouped && !s.b_deleteok && !may_be_turned && f.size <= kHashWhileCopyingBelow) {
        hasher.emplace();
        options.seen = [&hasher](const void* data, std::size_t size) {
            hasher->Update(data, size);
        };
    }
    const JobNames names(parts.history, parts.group, report);
    const OutputCopies copied =
        CopyToEveryOutput(source, copies, options, in.clash.mode == ClashMode::kOverwrite,
                          context.sleeper, report, &names);
    if (!copied.copied) {
        parts.lamps.Set(0);
        report.files.Settle(i, FileFate::kFailed, FateReason::kCopyFailed);
        parts.group.KeepShot(f.shot);
        if (!copied.written.empty() && copied.written[0]) {
            // Its first copy is in place: the job did copy something.
            report.files.Settle(i, FileFate::kPartlyCopied, FateReason::kCopyFailed);
            report.written_bytes += f.size;
        }
        return FileStepResult::kFailed;
    }
    parts.protected_files.Add(copied.identities);

    // Lamp 2 again after each step: the scene lets a lamp of 1 fade, and the file is not done.
    // The viewer is handed the photos and videos; a sidecar is no picture to show.
    if (parts.exporter && f.kind != kKindSidecar && !parts.exporter->Add(target))
        report.Fail(FailureStep::kExport, target, Reason::Own(kTextNameWithLineBreak), 0, source);
    parts.lamps.Set(2);
    report.files.Settle(i, FileFate::kCopied,
                        found                      ? FateReason::kRemadeCopy
                        : decision.target_numbered ? FateReason::kNumbered
                        : decision.target_free     ? FateReason::kNone
                                                   : FateReason::kReplacesFile);
    parts.contents.Add(list, i, target);
    report.copied_bytes += f.size;
    if (in.clash.mode == ClashMode::kOverwrite) NoteWriter(parts, list, i, target, report);
    report.written_bytes += f.size;
    if (grouped) {
        GroupedFile file = GroupedCopiesOf(f, i, s.b_deleteok != 0, copies, copied);
        if (hasher) file.copied_hash = hasher->Digest();
        parts.group.Add(report, std::move(file), may_be_turned);
    }
    parts.lamps.Set(2);
    bool turned = false;
    if (f.kind == kKindPicture && parts.pictures.Needs().Any()) {
        PreviewSteps({i, target, thumb, decision.thumb_allowed}, list, context, parts.pictures,
                     parts.protected_files, parts.lamps, report);
    } else if (f.kind == kKindPicture || f.kind == kKindVideo) {
        AddStripEntry(observer, StripEntry::Kind::kFile, StripName(target),
                      static_cast<int>(context.strip_width / 64.0 * 48), target);
    } else if (f.kind == kKindJpeg) {
        // A copy about to be turned is recorded first, with its source's hash: should the job
        // stop before the turned copy is recorded, a rerun knows the copy there as its own.
        if (grouped && may_be_turned) parts.group.NoteNamed(report, true);
        turned = PictureSteps({i, target, thumb, decision.thumb_allowed}, list, s, context,
                              parts.pictures, parts.protected_files, parts.lamps, report);
        if (turned) parts.group.NoteTurned(target);
    }
    if (grouped) parts.group.NoteNamed(report, false);
    parts.lamps.Set(1);
    if (turned) StampFileTime(target, f.file_time, *context.disk, context.sleeper);
    return FileStepResult::kCopied;
}

}  // namespace tavio
