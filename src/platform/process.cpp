#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace tavio {

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : m_pid(std::exchange(other.m_pid, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (Running()) Wait();
        m_pid = std::exchange(other.m_pid, -1);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (Running()) Wait();
}

bool ChildProcess::Start(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& working_folder, std::string* error) {
    if (Running()) Wait();

    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    int rc = posix_spawn_file_actions_init(&actions);
    if (rc == 0 && !working_folder.empty()) {
        rc = posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
    }
    pid_t pid = -1;
    if (rc == 0) {
        rc = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error) *error = executable + ": " + std::strerror(rc);
        return false;
    }
    m_pid = pid;
    return true;
}

ProcessResult ChildProcess::Wait() {
    ProcessResult result;
    if (!Running()) {
        result.error = "no process to wait for";
        return result;
    }
    result.started = true;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    m_pid = -1;
    if (r < 0) {
        result.error = std::strerror(errno);
        return result;
    }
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
    if (!child.Start(executable, args, working_folder, &result.error)) return result;
    return child.Wait();
}

}  // namespace tavio
