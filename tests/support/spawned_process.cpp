#include "support/spawned_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tavio {

namespace {

// Opens `path` (or /dev/null) onto descriptor `target` in the child; false on failure.
bool Redirect(const std::string& path, int target, bool for_writing) {
    const char* name = path.empty() ? "/dev/null" : path.c_str();
    const int flags = for_writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    const int fd = open(name, flags, 0644);
    if (fd < 0) return false;
    if (fd != target) {
        if (dup2(fd, target) < 0) return false;
        close(fd);
    }
    return true;
}

}  // namespace

SpawnedProcess::~SpawnedProcess() {
    if (m_pid > 0) {
        Kill();
        WaitFor(std::chrono::milliseconds(10000));
    }
}

bool SpawnedProcess::Start(const std::string& executable, const std::vector<std::string>& args,
                           const SpawnOptions& options, std::string* error) {
    if (m_pid > 0) {
        if (error) *error = "already running";
        return false;
    }
    std::vector<std::string> argv_text = {executable};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The environment is built before fork: between fork and exec only async-signal-safe
    // calls are made.
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& change : options.environment)
            replaced |= change.first == name;
        if (!replaced) env_text.push_back(entry);
    }
    for (const auto& [name, value] : options.environment)
        if (!value.empty()) env_text.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env_text)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child reports a failed exec through this pipe (closed on a successful exec).
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        if (error) *error = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (pid == 0) {
        close(report[0]);
        setpgid(0, 0);
        // A fresh signal state: the parent may have handlers or blocked signals.
        struct sigaction dflt {};
        dflt.sa_handler = SIG_DFL;
        sigemptyset(&dflt.sa_mask);
        sigaction(SIGINT, &dflt, nullptr);
        sigaction(SIGTERM, &dflt, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const auto& [name, value] : options.environment) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        int code = 0;
        if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0)
            code = errno;
        if (!code && !Redirect(options.input_path, 0, false)) code = errno;
        if (!code && !Redirect(options.output_path, 1, true)) code = errno;
        if (!code && !Redirect(options.error_path, 2, true)) code = errno;
        if (!code) {
            execve(executable.c_str(), argv.data(), envp.data());
            code = errno;
        }
        ssize_t ignored = write(report[1], &code, sizeof code);
        (void)ignored;
        _exit(127);
    }
    setpgid(pid, pid);  // also here, so that a signal sent at once finds the group
    close(report[1]);
    int code = 0;
    ssize_t got;
    do {
        got = read(report[0], &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        int status;
        waitpid(pid, &status, 0);
        if (error) *error = std::strerror(code);
        return false;
    }
    m_pid = pid;
    return true;
}

bool SpawnedProcess::Interrupt() {
    return SignalGroup(SIGINT);
}

bool SpawnedProcess::SignalGroup(int signal_number) {
    return m_pid > 0 && kill(-m_pid, signal_number) == 0;
}

bool SpawnedProcess::Kill() {
    return m_pid > 0 && kill(m_pid, SIGKILL) == 0;
}

std::optional<SpawnExit> SpawnedProcess::WaitFor(std::chrono::milliseconds limit) {
    if (m_pid <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            SpawnExit exit;
            if (WIFEXITED(status)) {
                exit.exited = true;
                exit.code = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                exit.signal = WTERMSIG(status);
            }
            return exit;
        }
        if (done < 0 && errno != EINTR) {
            m_pid = -1;
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::optional<SpawnExit> RunToEnd(const std::string& executable,
                                  const std::vector<std::string>& args, const SpawnOptions& options,
                                  std::chrono::milliseconds limit) {
    SpawnedProcess process;
    if (!process.Start(executable, args, options)) return std::nullopt;
    auto exit = process.WaitFor(limit);
    if (!exit) {
        process.Kill();
        process.WaitFor(std::chrono::milliseconds(10000));
    }
    return exit;
}

}  // namespace tavio
