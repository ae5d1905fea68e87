#include "cli_driver.h"

#include <fstream>

namespace tavio::test {

namespace fs = std::filesystem;

CliWorld::CliWorld() {
    fs::create_directories(Path("home"));
    fs::create_directories(Path("config"));
    fs::create_directories(Path("run"));
    fs::permissions(Path("run"), fs::perms::owner_all, fs::perm_options::replace);
}

fs::path CliWorld::SettingsFile() const {
    return Path("config/zuv/Tavio/Tavio.ini");
}

void CliWorld::WriteSettings(const std::map<std::string, std::string>& keys) const {
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream file(SettingsFile());
    file << "[ProgramData]\n";
    for (const auto& [key, value] : keys)
        file << key << "=" << value << "\n";
}

SpawnOptions CliWorld::Options(const std::string& tag,
                               const std::map<std::string, std::string>& extra) const {
    SpawnOptions options;
    options.environment = {{"HOME", Path("home").string()},
                           {"XDG_CONFIG_HOME", Path("config").string()},
                           // Where a home of its own keeps it: the user's history stays untouched.
                           {"XDG_DATA_HOME", Path("home/.local/share").string()},
                           {"XDG_RUNTIME_DIR", Path("run").string()},
                           {"LC_ALL", "C.UTF-8"}};
    for (const auto& [name, value] : extra)
        options.environment.emplace_back(name, value);
    options.working_folder = root().string();
    options.output_path = Path(tag + "-out.txt").string();
    options.error_path = Path(tag + "-err.txt").string();
    return options;
}

CliWorld::Result CliWorld::Run(const std::vector<std::string>& args,
                               std::chrono::milliseconds limit) const {
    const SpawnOptions options = Options("run");
    Result result;
    if (const auto exit = RunToEnd(TAVIO_CLI, args, options, limit)) {
        result.finished = true;
        result.code = exit->exited ? exit->code : -1;
        result.signal = exit->signal;
    }
    result.out = ReadTextFile(options.output_path);
    result.err = ReadTextFile(options.error_path);
    return result;
}

bool CliWorld::Start(SpawnedProcess& process, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& extra_environment) const {
    return process.Start(TAVIO_CLI, args, Options("started", extra_environment));
}

bool CliWorld::StartHooked(SpawnedProcess& process, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& hooks) const {
    return process.Start(TAVIO_CLI_HOOKED, args, Options("started", hooks));
}

}  // namespace tavio::test
