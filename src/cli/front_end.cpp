#include "cli/front_end.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/job_start_check.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/version.h"
#include "cli/history_commands.h"
#include "cli/terminal_observer.h"
#include "engine/card_ejector.h"
#include "engine/clash.h"
#include "engine/copy_job.h"
#include "engine/dcim_list.h"
#include "engine/plan_copies.h"
#include "naming/escaped_text.h"
#include "naming/lists.h"
#include "platform/folders.h"
#include "platform/instance_lock.h"
#include "platform/interrupt.h"
#include "platform/local_time.h"
#include "platform/terminal.h"
#include "resources/resource_library.h"
#include "sources/card_list.h"
#include "sources/system_card_ejector.h"

namespace tavio {
namespace {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailures = 1;  // a step failed (each is listed), or a card stayed in
constexpr int kExitRefused = 2;   // a bad option, or a start that was refused
constexpr int kExitCancelled = 130;

std::string HelpText() {
    return "Usage: tavio-cli [option]...\n"
           "Copies photos and videos from memory cards (or the folders of -indir) into dated "
           "folders,\nwith the settings of Tavio.ini and the options below for this run only.\n"
           "\n" +
           CommandLineOptionsHelp() +
           "\n"
           "Ctrl-C cancels the job as Tavio's Cancel button does, once the file in progress is "
           "done;\na second Ctrl-C abandons that file half-way (its original stays).\n"
           "Each failure is printed on stderr as one line when it happens, with a count at the "
           "end.\n"
           "Exit status: 0 all done, 1 something failed or a card was not ejected, 2 bad option "
           "or\nstart refused, 130 cancelled.\n";
}

// Written by the signal handler itself as the first signal arrives.
constexpr char kCancelNotice[] =
    "tavio-cli: cancelling once the file in progress is done; interrupt again to abandon it\n";

void Err(const std::string& text) {
    std::string line = EscapeControlCharsKeepingLines(text);
    if (line.empty() || line.back() != '\n') line += '\n';
    WriteStream(Stream::kError, line);
}

// Warnings about settings that look like a slip; none of them changes what the job does. (A
// source folder that does not exist is reported by the job itself, as one of its failures.)
void WarnAboutSettings(const JobSettings& s) {
    const auto beyond_the_last = [](const std::string& what, const std::string& list) {
        const std::vector<std::string> folders = SplitList(list, ',');
        if (folders.size() <= static_cast<std::size_t>(kMaxOutputFolders)) return;
        std::string ignored;
        for (std::size_t k = kMaxOutputFolders; k < folders.size(); ++k)
            ignored += (ignored.empty() ? "" : ",") + folders[k];
        Err("tavio-cli: warning: only the first " + std::to_string(kMaxOutputFolders) + " " + what +
            " are used; ignored: " + ignored);
    };
    beyond_the_last("output folders", s.outdir);
    if (s.b_video_dir) beyond_the_last("video folders", s.video_dir);
    if (s.b_deleteok && ClashModeOf(s) == ClashMode::kOverwrite) {
        Err("tavio-cli: warning: " + ResourceString(140));
        Err("tavio-cli: -deleteorg stays on for this run.");
    }
}

}  // namespace

int RunFrontEnd(int argc, char** argv, const FrontEndSeams& seams) {
    // Signals are caught from the start: one during start-up cancels the job before it touches
    // a file, instead of ending the process.
    std::atomic<bool> cancel{false};
    std::atomic<bool> abandon{false};
    InstallInterruptHandler(&cancel, &abandon, kCancelNotice);
    IgnoreBrokenPipe();

    const std::vector<std::string> tokens = TokensFromArguments(argc, argv);
    // --help and --version are read only as the first argument; anywhere else the options are
    // checked in order, so that an earlier bad option reports its error.
    if (!tokens.empty()) {
        const CommandLineOption* first = FindCommandLineOption(tokens[0]);
        if (first && first->name == "--help") {
            WriteStream(Stream::kOutput, HelpText());
            return kExitOk;
        }
        if (first && first->name == "--history") return PrintHistory(HistoryPath());
        if (first && first->name == "--verify-history") return VerifyHistory(HistoryPath());
        if (first && first->name == "--version") {
            WriteStream(Stream::kOutput, std::string("tavio-cli ") + VersionText() + "\n");
            return kExitOk;
        }
    }

    // The window's start-up order: the layout that the settings file names and its texts, then
    // the one-instance rule, so both programs speak with the same texts.
    SelectResourceLayout(AppResources(), GetProgramFolder(),
                         LoadWindowSize(PrepareSettingsFile()) != 0, UserTextLanguage());

    InstanceLock lock;
    if (lock.Acquire() == InstanceLock::Result::kHeldElsewhere) {
        Err(ResourceString(102));
        return kExitRefused;
    }

    StartupState start = StartUp(
        tokens, CurrentTime(), [](const std::string& text) { Err(text); },
        CommandLineFront::kTerminal);
    for (const std::string& warning : start.settings_warnings)
        Err("tavio-cli: warning: " + warning);
    const bool plan_only = start.request.plan_only;
    JobSettings& settings = start.settings;
    // The counters are written at the end, whatever happens (a bad option too: the start was
    // counted), as the window does when it closes; not for a plan, which runs nothing.
    CounterWriter counter_writer(start.settings_file, settings);
    if (plan_only) counter_writer.Disarm();
    if (!start.command_line_ok) return kExitRefused;
    const JobSettings typed = settings;
    ReadControlValues(settings);
    if (const std::string problem = JobStartProblem(settings, true, &typed); !problem.empty()) {
        Err("tavio-cli: " + problem);
        return kExitRefused;
    }
    WarnAboutSettings(settings);

    const bool interactive = IsTerminal(Stream::kOutput);
    std::atomic<int> confirm_answer{-1};

    JobSources sources;
    if (settings.b_auto_detect)
        RefreshCardList(sources.carddir, settings.m_CHECK_OTHERTHANDCIM != 0);

    TerminalObserver observer(interactive);
    observer.SetAnswerTarget(&confirm_answer);
    SystemCardEjector ejector;
    JobContext context;
    context.sources = sources;
    context.cancel = &cancel;
    context.abandon = &abandon;
    context.confirm_answer = &confirm_answer;
    context.observer = &observer;
    context.wants_strip_pictures = false;  // a terminal has no strip
    context.ejector = &ejector;
    context.program_folder = GetProgramFolder();
    context.history_path = HistoryPath();
    if (seams.adjust_job) seams.adjust_job(context);

    if (settings.b_auto_detect && sources.carddir.empty()) {
        Err(ResourceString(127));
        return kExitRefused;
    }

    if (plan_only) {
        CDcimList list;
        // Only the plan goes to the output.
        struct Quiet : TerminalObserver {
            Quiet() : TerminalObserver(false) {}
            void SetStatusText(const std::string&) override {}
        } silent;
        context.observer = &silent;
        std::vector<JobFailure> failures;
        if (!CollectAndName(settings, context, list, &failures)) return kExitCancelled;
        std::string out;
        for (const PlannedCopy& copy :
             PlanCopies(list, settings, context.history_path, silent, failures))
            out += PlannedLine(copy);
        WriteStream(Stream::kOutput, out);
        // A source folder that could not be read was said: the plan may miss its files.
        return failures.empty() ? kExitOk : kExitFailures;
    }

    if (settings.b_confirm && !(IsTerminal(Stream::kInput) && interactive)) {
        Err("tavio-cli: -confirm needs a terminal to ask on; run it in a terminal or with "
            "-confirm off.");
        return kExitRefused;
    }

    // The handler stays to the end: a signal after the job must not cut off its summary or the
    // counters' writing.
    const JobOutcome outcome = CopyJobThread(settings, context);
    CountFinishedJob(settings, static_cast<int>(outcome.counters.copied_count));
    if (const int failures = observer.FailureCount(); failures != 0)
        Err("tavio-cli: " + std::to_string(failures) + (failures == 1 ? " failure" : " failures") +
            " (listed above)");
    if (outcome.cancelled) {
        observer.PrintLine(outcome.summary);  // what was done up to the cancel
        return kExitCancelled;
    }
    // Every failure line printed makes the status 1, an unusable import history's too.
    if (!outcome.failures.empty() || observer.FailureCount() != 0 ||
        outcome.counters.error_count != 0 || outcome.eject_result > 0)
        return kExitFailures;
    return kExitOk;
}

}  // namespace tavio
