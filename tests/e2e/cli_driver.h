#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/job_card.h"
#include "support/spawned_process.h"

namespace tavio::test {

// A private world for tavio-cli runs: its own home, settings folder and runtime folder, so that
// runs neither see nor change the user's Tavio.ini or lock.
class CliWorld {
public:
    CliWorld();
    const std::filesystem::path& root() const { return m_temp.path(); }
    std::filesystem::path Path(const std::string& below) const { return m_temp.path() / below; }
    std::string Folder(const std::string& below) const { return m_temp.Folder(below); }

    // Tavio.ini of this world, written with the given keys in section ProgramData.
    void WriteSettings(const std::map<std::string, std::string>& keys) const;
    std::filesystem::path SettingsFile() const;

    struct Result {
        bool finished = false;  // ended by itself within the limit
        int code = -1;
        int signal = 0;
        std::string out;
        std::string err;
    };
    // Runs tavio-cli with the arguments to its end.
    Result Run(const std::vector<std::string>& args,
               std::chrono::milliseconds limit = std::chrono::seconds(120)) const;

    // Starts tavio-cli and leaves it running; its output goes to Path("started-out.txt").
    bool Start(SpawnedProcess& process, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& extra_environment = {}) const;
    // The same with tavio-cli-hooked, the test build of the front end, and the faults or kill
    // points that `hooks` name (TAVIO_TEST_* variables, see hooked_front_end.cpp).
    bool StartHooked(SpawnedProcess& process, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& hooks) const;
    SpawnOptions Options(const std::string& tag,
                         const std::map<std::string, std::string>& extra = {}) const;

private:
    TempFolder m_temp;
};

}  // namespace tavio::test
