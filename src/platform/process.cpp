/*
 * Runs a child program in its own session and collects its error output and the way it ended.
 * Start builds the arguments, connects the child's stderr to a pipe and spawns it; Wait drains
 * that pipe, reaps the child and fills a ProcessResult. A ChildProcess owns one child at a time,
 * so the destructor, move assignment and a new Start all wait for a running one first. RunProcess
 * does both steps in one call.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace tavio {

namespace {

// Spawn attributes: a session of its own (no controlling terminal, so neither the terminal's
// Ctrl-C nor its hang-up reaches the child, and a write to the terminal never stops it), the
// signals that a front end may catch or ignore back at their defaults, none blocked.
class SpawnAttributes {
public:
    SpawnAttributes() { m_rc = posix_spawnattr_init(&m_attr); }
    ~SpawnAttributes() {
        if (m_rc == 0) posix_spawnattr_destroy(&m_attr);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // Returns 0 or an error number, as the posix_spawn functions do, instead of setting errno. The
    // two signal sets take effect only through the flags set last.
    int Prepare() {
        if (m_rc != 0) return m_rc;
        sigset_t defaults;
        sigemptyset(&defaults);
        // An ignored signal stays ignored across exec, so a parent that ignores SIGPIPE would
        // otherwise pass that on to the child.
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
            sigaddset(&defaults, s);
        sigset_t none;
        sigemptyset(&none);
        int rc = posix_spawnattr_setsigdefault(&m_attr, &defaults);
        if (rc == 0) rc = posix_spawnattr_setsigmask(&m_attr, &none);
        if (rc == 0) {
            rc = posix_spawnattr_setflags(
                &m_attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        }
        return rc;
    }
    const posix_spawnattr_t* get() const { return &m_attr; }

private:
    posix_spawnattr_t m_attr;
    int m_rc = 0;
};

// Reads a pipe to its end, keeping at most `limit` bytes.
std::string ReadToEnd(int fd, std::size_t limit) {
    std::string kept;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Once the limit is reached room is 0 and nothing more is kept, but reading goes on so
        // that the child never blocks on a full pipe. With a limit of 10000, three full reads of
        // 4096 keep 4096, 4096 and 1808 bytes.
        const std::size_t room = limit - kept.size();
        kept.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
    return kept;
}

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_error_pipe(std::exchange(other.m_error_pipe, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (Running()) Wait();
        m_pid = std::exchange(other.m_pid, -1);
        m_error_pipe = std::exchange(other.m_error_pipe, -1);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (Running()) Wait();
}

bool ChildProcess::Start(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& working_folder, std::string* error) {
    if (Running()) Wait();

    // The entries point into executable and args without copying, so both must stay unchanged
    // until the spawn returns. The two extra places are for the program name and the closing null.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipe_ends[2];
    // Close-on-exec keeps both original ends out of the child; the copy that dup2 makes as
    // descriptor 2 stays open there.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    SpawnAttributes attributes;
    int rc = attributes.Prepare();
    posix_spawn_file_actions_t actions;
    if (rc == 0) rc = posix_spawn_file_actions_init(&actions);
    // Remembered separately, since rc may turn nonzero later while the actions still need
    // destroying.
    const bool have_actions = rc == 0;
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
    if (rc == 0 && !working_folder.empty()) {
        rc = posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
    }
    pid_t pid = -1;
    if (rc == 0) {
        rc =
            posix_spawn(&pid, executable.c_str(), &actions, attributes.get(), argv.data(), environ);
    }
    if (have_actions) posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or ReadToEnd would never see the end of the pipe.
    close(pipe_ends[1]);
    if (rc != 0) {
        close(pipe_ends[0]);
        if (error) *error = executable + ": " + std::strerror(rc);
        return false;
    }
    m_pid = pid;
    m_error_pipe = pipe_ends[0];
    return true;
}

ProcessResult ChildProcess::Wait() {
    ProcessResult result;
    if (!Running()) {
        result.error = "no process to wait for";
        return result;
    }
    result.started = true;
    // Drained before waitpid: a child stuck writing to a full pipe would never exit. The end comes
    // once every copy of the write end is closed, including those held by the child's own
    // children.
    if (m_error_pipe >= 0) {
        result.error_output = ReadToEnd(m_error_pipe, kErrorOutputLimit);
        close(m_error_pipe);
        m_error_pipe = -1;
    }
    int status = 0;
    pid_t r;
    do {
        r = waitpid(m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // Forgotten as soon as waitpid is done, because the system may give a reaped id to another
    // process.
    m_pid = -1;
    if (r < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    // An exit with code 3 gives exited and exit_code 3; a death by SIGKILL leaves exited alone and
    // sets signal to 9.
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& working_folder) {
    ChildProcess child;
    ProcessResult result;
    // Start writes its reason straight into the result, so a failed start returns with the error
    // filled in.
    if (!child.Start(executable, args, working_folder, &result.error)) return result;
    return child.Wait();
}

}  // namespace tavio
