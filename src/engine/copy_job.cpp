#include "engine/copy_job.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <set>

#include "app/settings.h"
#include "engine/copy_file_step.h"
#include "engine/job_report.h"
#include "engine/job_texts.h"
#include "platform/error_text.h"

namespace tavio {

namespace {

// Stage 1: the counter, the count and status texts and the hidden bar start from nothing.
void Prepare(const JobContext& context) {
    JobObserver& observer = *context.observer;
    observer.SetRemaining(0);
    observer.SetCountText("-/-");
    observer.SetStatusText(context.texts.Get(111));
    observer.SetProgressPosition(0);
}

// Stage 4: shows the plan and waits for the answer or a cancel; a "stop" sets the cancel flag.
void Confirm(const JobContext& context, const CDcimList& list) {
    JobObserver& observer = *context.observer;
    std::atomic<bool>& cancel = *context.cancel;
    std::atomic<int> unanswerable{0};
    std::atomic<int>& answer = context.confirm_answer ? *context.confirm_answer : unanswerable;
    // Reset before the plan is shown: an answer given from then on counts, and the answer to
    // an earlier plan is never taken for this one's.
    if (context.confirm_answer) answer = -1;
    observer.ShowPlan(PlanOf(list));
    observer.SetStatusText(context.texts.Get(113));
    while (answer == -1 && !cancel)
        context.sleeper(std::chrono::milliseconds(100));
    observer.HidePlan();
    if (answer == 0) cancel = true;
}

// Stage 5: the totals, the start time, the pictures ahead, the history and the exporter.
CopyLoopInputs StartCopyPhase(const JobSettings& s, const JobContext& context, CDcimList& list,
                              CopyLoopParts& parts, JobReport& report) {
    CopyLoopInputs in{s, context, ClashSettingsOf(s)};
    const int n = list.GetCount();
    for (int i = 0; i < n; ++i)
        in.total_bytes += list.GetAt(i).size;
    in.start = context.clock();
    context.observer->SetProgressRange(n % 65536);
    parts.pictures.Start(list, s, context);
    parts.contents.Start(list);
    parts.history.Open(report, context.history_path, context.sleeper);
    if (s.m_CHECK_LUMEX_SUPPORT) {
        parts.exporter.emplace(s.m_EDIT_LUMEX_DIR + "/", "tavio");
        // The old file stays until the new one replaces it: a job that dies midway keeps the
        // entries of the earlier jobs.
        parts.exporter->Load();
        parts.folders.Clear(s.m_EDIT_LUMEX_DIR + "/");
    }
    return in;
}

// Stage 7: the counter and count text show where the loop stopped; the export is written.
void EndLoop(JobObserver& observer, std::optional<CLumexExport>& exporter, int i, int n,
             JobReport& report) {
    observer.SetRemaining(report.files.Remaining());
    observer.SetCountText(CountText(i, n));
    if (exporter) {
        if (!exporter->Write())
            report.Fail(FailureStep::kExport, exporter->Path(), Reason::Own(kTextExportNotWritten));
        exporter.reset();
    }
}

// Stage 8a: the cancel path. No summary, no ejection, no automatic quit, no end picture.
void EndCancelled(const JobContext& context, JobOutcome& outcome) {
    JobObserver& observer = *context.observer;
    observer.SetStatusText(context.texts.Get(125));
    context.cancel->store(false);
    // m_running is cleared before the pictures are drawn for the last time, so the window
    // enables its controls while the scene still shows the job.
    observer.SetRunning(false);
    observer.UpdateControlStates();
    observer.DrawGauge();
    observer.ShowStrip();
    observer.SetSceneActive(false);
    observer.SetGaugeTarget(0);
    observer.DrawGauge();
    observer.ShowStrip();
    observer.SetStatusText(context.texts.Get(126));
    observer.ShowCaption("CANCELED");
    outcome.final_message = context.texts.Get(126);
    observer.ShowFinalMessage(context.texts.Get(126), MessageIcon::kInformation);
}

// Stage 8b: the summary, the ejection, the final message and the end of the strip.
void EndFinished(const JobSettings& s, const JobContext& context, std::int64_t start,
                 JobOutcome& outcome) {
    JobObserver& observer = *context.observer;
    const JobCounters& c = outcome.counters;

    observer.ShowStrip();
    observer.SetStatusText(outcome.summary);

    int eject = -1;
    if (s.b_eject) {
        NoCardEjector none;
        CardEjector& ejector = context.ejector ? *context.ejector : none;
        eject = ejector.EjectCards(JobSourceString(s, context.sources), observer);
        if (s.b_auto_detect) observer.RefreshCards();
    }
    outcome.eject_result = eject;
    observer.SetRunning(false);
    observer.SetSceneActive(false);

    // m_running is set again while the final message is shown and cleared once it is gone:
    // the window refuses to close and to start a job until the user has read it. A job that
    // met any failure always ends in a box, so the failure cannot flash by unread.
    const bool blink = s.b_autoquit && eject <= 0 && c.error_count == 0 && outcome.failures.empty();
    const std::string message =
        FinalMessageText(context.texts, c, outcome.written_bytes, context.clock() - start, eject);
    if (CopiedAnything(c)) {
        observer.ShowCaption("FINISHED");
        observer.SetGaugeTarget(100);
        observer.DrawGauge();
        observer.SetRunning(true);
        if (blink)
            observer.Blink(message, 3);
        else
            observer.ShowFinalMessage(message, MessageIcon::kInformation);
    } else {
        observer.SetGaugeTarget(0);
        observer.DrawGauge();
        observer.SetRunning(true);
        if (blink)
            observer.Blink(message, 6);
        else
            observer.ShowFinalMessage(message, MessageIcon::kWarning);
    }
    outcome.final_message = message;

    observer.SetRunning(false);
    observer.UpdateControlStates();
    observer.SetGaugeTarget(0);
    observer.DrawGauge();
    observer.ShowStrip();
    if (s.b_autoquit) observer.RequestAutoQuit();
    observer.EndStrip();
}

// The steps of the failures that the summary's error count does not hold: those of files copied,
// skipped or imported, and those of no file (folders, the history, the export file). A file that
// failed to copy is in the count, whatever of it failed.
std::vector<FailureStep> StepsBesideTheErrorCount(const std::vector<JobFailure>& failures,
                                                  const CDcimList& list,
                                                  const std::vector<FileOutcome>& files) {
    std::set<std::string> failed;
    for (std::size_t i = 0; i < files.size() && i < static_cast<std::size_t>(list.GetCount());
         ++i) {
        if (files[i].fate != FileFate::kFailed && files[i].fate != FileFate::kPartlyCopied)
            continue;
        const DcimFile& f = list.GetAt(static_cast<int>(i));
        failed.insert(f.src_dir + f.src_name);
    }
    std::vector<FailureStep> steps;
    for (const JobFailure& failure : failures)
        if (failure.source.empty() || !failed.contains(failure.source))
            steps.push_back(failure.step);
    return steps;
}

}  // namespace

std::string JobSourceString(const JobSettings& settings, const JobSources& sources) {
    if (sources.DropMode()) return {};
    if (settings.b_auto_detect) return sources.carddir;
    if (settings.b_manual_detect) return settings.indir;
    return {};
}

bool CollectAndName(const JobSettings& s, const JobContext& context, CDcimList& list,
                    std::vector<JobFailure>* failures) {
    JobObserver& observer = *context.observer;
    const std::atomic<bool>& cancel = *context.cancel;

    list.SetCancelFlag(&cancel);
    list.SetScanFailure([&](const std::string& folder, int error) {
        JobFailure failure{
            error == ENOENT ? FailureStep::kMissingSource : FailureStep::kUnreadableSource,
            folder,
            SystemErrorText(error),
            error,
            {},
            Reason::SystemError(error)};
        observer.ReportFailure(failure);
        if (failures) failures->push_back(std::move(failure));
    });
    list.SetImageExtensions(s.m_extensions);
    list.SetVideoExtensions(s.m_extensions_video);
    list.SetSidecarExtensions(s.m_extensions_sidecar);
    const auto scanned = [&](const std::string& folder) {
        const auto slash = folder.rfind('/');
        observer.SetStatusText(context.texts.Get(109) +
                               (slash == std::string::npos ? folder : folder.substr(0, slash)));
    };
    if (context.sources.DropMode()) {
        list.CollectDropped(context.sources.dropped, scanned);
    } else {
        list.CollectFolders(JobSourceString(s, context.sources), scanned);
    }

    observer.SetStatusText(context.texts.Get(112));
    if (cancel) return false;
    // Videos go beside the photos unless their own folders are switched on.
    list.NameFiles(
        s.naming, s.thumbnaming, s.outdir, s.thumbdir, s.b_video_dir ? s.video_dir : s.outdir,
        [&](const std::string& text, int index, int count) {
            (void)count;
            observer.SetStatusText(context.texts.Get(110) + text);
            observer.SetRemaining(index);
        },
        s.m_ex_upper, s.m_counter_byday);
    return !cancel;
}

std::vector<PlanRow> PlanOf(const CDcimList& list) {
    std::vector<PlanRow> rows;
    const int n = list.GetCount();
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const DcimFile& f = list.GetAt(i);
        rows.push_back({f.src_dir, f.src_name, f.dst_dir, f.dst_name});
    }
    return rows;
}

void BeginJob(const JobContext& context) {
    if (context.cancel) context.cancel->store(false);
}

JobOutcome CopyJobThread(JobSettings s, const JobContext& context) {
    JobObserver& observer = *context.observer;
    std::atomic<bool>& cancel = *context.cancel;
    JobOutcome outcome;
    CDcimList list;

    Prepare(context);
    CollectAndName(s, context, list, &outcome.failures);
    if (s.b_confirm && !cancel && list.GetCount() > 0) Confirm(context, list);

    JobReport report(observer, outcome.failures, list.GetCount());
    CopyLoopParts parts(observer, context.volumes, *context.disk);
    const CopyLoopInputs in = StartCopyPhase(s, context, list, parts, report);
    if (in.clash.mode == ClashMode::kOverwrite && s.b_deleteok) parts.group.KeepDeletedCopies();
    const int n = list.GetCount();
    outcome.file_count = n;
    int i = 0;
    double bytes_left = in.total_bytes;  // of the files after the current one
    while (i < n) {
        if (cancel) break;
        observer.SetRemaining(report.files.Remaining());
        observer.ResetBarPhase();
        if (cancel) break;
        observer.SetProgressPosition(i);
        const double gauge = static_cast<double>(i) / n * 100.0;
        observer.SetGaugeTarget(gauge);
        observer.SetCountText(CountText(i, n));
        const FileStepResult step = CopyFileStep(in, parts, list, i, report);
        bytes_left -= list.GetAt(i).size;
        // A group closes between shots only, so that a shot's copies are checked together.
        if (!SameShot(list, i, i + 1) &&
            parts.group.Due(static_cast<std::uint64_t>(std::max(bytes_left, 0.0))))
            parts.group.Close(report, list);
        ++i;
        // After a copy (or a failed one) the bar moves on; a skipped file leaves it, as designed.
        if (step != FileStepResult::kSkipped) {
            observer.SetProgressPosition(i);
            observer.SetGaugeTarget(gauge);
        }
    }
    // A shot cut short by a cancel keeps its originals: some of its files were not copied.
    if (i > 0 && i < n && SameShot(list, i - 1, i)) parts.group.KeepShot(list.GetAt(i).shot);
    parts.pictures.Stop();  // a cancel leaves the files not reached unprepared
    // A cancelled job too deletes the originals of the files it copied, once they are safe.
    parts.group.Flush(report, list);
    EndLoop(observer, parts.exporter, i, n, report);
    outcome.total_bytes = in.total_bytes;
    outcome.copied_bytes = report.copied_bytes;
    outcome.written_bytes = report.written_bytes;
    outcome.counters = CountOutcomes(report.files.All());
    outcome.files = report.files.All();
    outcome.lookup_hashes = report.lookup_hashes;
    // The designed summary, then what its error count does not hold.
    outcome.summary = SummaryText(context.texts, outcome.counters, report.copied_bytes,
                                  context.clock() - in.start) +
                      UncollectedText(context.texts, list.Uncollected()) +
                      OtherFailuresText(context.texts, StepsBesideTheErrorCount(
                                                           outcome.failures, list, outcome.files));

    if (cancel) {
        outcome.cancelled = true;
        EndCancelled(context, outcome);
    } else {
        EndFinished(s, context, in.start, outcome);
    }
    return outcome;
}

}  // namespace tavio
