#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavio {

// Outcome of running a program to its end.
struct ProcessResult {
    bool started = false;      // false: the program could not be started (missing, not executable)
    bool exited = false;       // true: it ended by itself with exit_code; false: killed by a signal
    int exit_code = -1;        // exit status when exited
    int signal = 0;            // the signal that ended it otherwise
    std::string error;         // why it could not be started or waited for
    std::string error_output;  // the start of what it wrote to its standard error

    bool Succeeded() const { return started && exited && exit_code == 0; }
};

// A child process started from an executable path and an argument vector, never through a
// shell: every argument reaches the program exactly as given, blanks, quotes and leading dashes
// included. The child runs in a session of its own with default signal handling, so a Ctrl-C
// or a closed terminal reaches only us: the program is never cut off half-way, and we decide
// what a cancel means once it has ended. Its standard error is collected for the caller's
// report. The destructor waits for a child that was not waited for, so none is left behind.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ~ChildProcess();

    // Starts `executable` with `args` (argv[1..]); argv[0] is the executable path. The child
    // inherits the caller's environment and runs in `working_folder` (the caller's folder when
    // empty). Answers false and fills `error` when it could not be started.
    bool Start(const std::string& executable, const std::vector<std::string>& args,
               const std::string& working_folder, std::string* error);

    bool Running() const { return m_pid > 0; }

    // Waits, without a time limit, until the child has ended.
    ProcessResult Wait();

    // How much of the child's standard error is kept.
    static constexpr std::size_t kErrorOutputLimit = 1024;

private:
    int m_pid = -1;
    int m_error_pipe = -1;  // read end of the child's standard error
};

// Starts the program and waits for its end.
ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& working_folder);

}  // namespace tavio
