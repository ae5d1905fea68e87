#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavio {

// How a spawned program ended.
struct SpawnExit {
    bool exited = false;  // ended by itself with `code`; otherwise killed by `signal`
    int code = -1;
    int signal = 0;
};

// What a program is started with. Standard input comes from `input_path` (/dev/null when
// empty); standard output and error go to the files named (/dev/null when empty).
struct SpawnOptions {
    std::vector<std::pair<std::string, std::string>> environment;  // set (or, empty, unset)
    std::string working_folder;
    std::string input_path;
    std::string output_path;
    std::string error_path;
};

// A program started without a shell, to be watched, interrupted or killed: what the
// end-to-end tests drive tavio-cli with. It leads a process group of its own, as a shell's
// foreground job does, so that signals reach it and everything it started the way a terminal's
// would. A child still running when the object goes is killed and reaped.
class SpawnedProcess {
public:
    SpawnedProcess() = default;
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    bool Start(const std::string& executable, const std::vector<std::string>& args,
               const SpawnOptions& options, std::string* error = nullptr);
    bool Running() const { return m_pid > 0; }

    // Sends Ctrl-C's signal (SIGINT) to the process group, as a terminal does; kills the
    // program at once (SIGKILL); sends any signal to the process group.
    bool Interrupt();
    bool Kill();
    bool SignalGroup(int signal_number);

    // Waits for the end, at most `limit`; nothing when it is still running then.
    std::optional<SpawnExit> WaitFor(std::chrono::milliseconds limit);

private:
    int m_pid = -1;
};

// Runs a program to its end (at most `limit`, then it is killed) and answers how it ended.
std::optional<SpawnExit> RunToEnd(const std::string& executable,
                                  const std::vector<std::string>& args, const SpawnOptions& options,
                                  std::chrono::milliseconds limit);

}  // namespace tavio
