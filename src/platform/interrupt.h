#pragma once

#include <atomic>

namespace tavio {

// Routes Ctrl-C (SIGINT) and SIGTERM to a cancel request: the handler only sets the flag and
// remembers the signal. Blocking reads are interrupted (no restart) so that a waiting prompt
// notices. Installed once per process by the terminal front end; the flag must outlive it.
void InstallInterruptHandler(std::atomic<bool>* cancel);

// The last signal that requested a cancel (SIGINT = 2, SIGTERM = 15), 0 when none came.
int LastInterruptSignal();

// Puts the default handlers back.
void RemoveInterruptHandler();

}  // namespace tavio
