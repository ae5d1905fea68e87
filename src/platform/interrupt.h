#pragma once

#include <atomic>

namespace tavio {

// Routes Ctrl-C (SIGINT), SIGTERM and SIGHUP (a closed terminal) to a cancel request: the handler
// only sets the flag and remembers the signal. The first of them sets `cancel`, so the file in
// progress is finished; any of them after that also sets `abort` (when given), which abandons
// the file in progress. `first_notice`, when given, is written to stderr as the first signal
// arrives, so that a user waiting for a long file knows the signal was heard. Blocking reads
// are interrupted (no restart) so that a waiting prompt notices. Installed once per process by
// the terminal front end; the flags and the notice must outlive it.
void InstallInterruptHandler(std::atomic<bool>* cancel, std::atomic<bool>* abort = nullptr,
                             const char* first_notice = nullptr);

// The last signal that requested a cancel (SIGINT = 2, SIGTERM = 15, SIGHUP = 1), 0 when none came.
int LastInterruptSignal();

// A reader that went away (`tavio-cli | head`) makes writes fail instead of ending the
// process: a broken output pipe never stops a job.
void IgnoreBrokenPipe();

// Puts the default handlers back.
void RemoveInterruptHandler();

// Ends this process at once with SIGKILL, as a crash or a pulled plug would: nothing is flushed
// or cleaned up. For tests that need a job killed at an exact step.
[[noreturn]] void KillThisProcess();

}  // namespace tavio
