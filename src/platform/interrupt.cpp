/*
 * Turns SIGINT, SIGTERM and SIGHUP into flags owned by the caller. InstallInterruptHandler stores
 * the flag pointers and the notice in globals, since a signal handler takes no arguments of its
 * own, and OnInterrupt works from them alone. The handler keeps to lock-free stores and write(),
 * which are allowed at any point a signal may strike.
 */
#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavio {

namespace {

std::atomic<bool>* g_cancel = nullptr;
std::atomic<bool>* g_abort = nullptr;
volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_count = 0;  // signals received since the handler was installed
const char* g_notice = nullptr;     // written to stderr on the first signal
std::size_t g_notice_size = 0;

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

void OnInterrupt(int signal_number) {
    g_signal = signal_number;
    // Stops at 2, which is enough to tell the first signal from later ones and can never overflow.
    if (g_count < 2) g_count = g_count + 1;
    if (g_cancel) g_cancel->store(true);
    if (g_count >= 2 && g_abort) g_abort->store(true);
    if (g_count == 1 && g_notice_size > 0) {
        const int saved = errno;  // write() is async-signal-safe; a closed terminal fails it
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, g_notice, g_notice_size);
        errno = saved;
    }
}

}  // namespace

void InstallInterruptHandler(std::atomic<bool>* cancel, std::atomic<bool>* abort,
                             const char* first_notice) {
    // The globals are filled before sigaction, so the handler finds them complete from its first
    // call.
    g_cancel = cancel;
    g_abort = abort;
    g_notice = first_notice;
    g_notice_size = first_notice ? std::strlen(first_notice) : 0;
    g_signal = 0;
    g_count = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a prompt's read returns with EINTR
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// The value outlives RemoveInterruptHandler; only a new install sets it back to 0.
int LastInterruptSignal() {
    return g_signal;
}

void RemoveInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // Cleared only once the default actions are back, so the handler does not lose its pointers
    // while it is still installed.
    g_cancel = nullptr;
    g_abort = nullptr;
    g_notice_size = 0;
}

void IgnoreBrokenPipe() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

void KillThisProcess() {
    ::kill(::getpid(), SIGKILL);
    // Keeps the [[noreturn]] promise: control never leaves here, even if kill returns.
    for (;;)
        ::pause();
}

}  // namespace tavio
