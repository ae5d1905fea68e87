#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/settings.h"

namespace tavio {

// What a front end (the window, tavio-cli) has after its start: the settings file, the Job
// settings and what the command line asked for.
struct StartupState {
    std::string settings_file;
    JobSettings settings;
    bool command_line_ok = true;                 // false: a bad option, whose message was shown
    CommandLineRequest request;                  // -autoexec and tavio-cli's own requests
    std::vector<std::string> settings_warnings;  // values of Tavio.ini that were not taken
};

// The start in the designed order: the settings file is fixed, the settings are loaded over
// the machine's defaults, the start is counted in the usage counters (at `now`), and only then
// the command line is applied, so that its options win over the file for this run.
StartupState StartUp(const std::vector<std::string>& command_line, std::int64_t now,
                     const OptionMessageSink& show,
                     CommandLineFront front = CommandLineFront::kWindow);

// What reading the window's controls does to the fields they hold before a job: the folder
// lists and the thumbnail folder cleaned as typed folders (naming/normalize.h), both patterns
// cleaned as patterns, the thumbnail width and height held within 16..3200.
void ReadControlValues(JobSettings& settings);

// Writes the four usage counters when the front end ends (the window when it closes,
// tavio-cli after its job), whatever happened before; disarmed for runs that count nothing.
class CounterWriter {
public:
    CounterWriter(const std::string& settings_file, const JobSettings& settings)
        : m_path(settings_file), m_settings(settings) {}
    ~CounterWriter() {
        if (m_armed) SaveCounters(m_path, m_settings);
    }
    CounterWriter(const CounterWriter&) = delete;
    CounterWriter& operator=(const CounterWriter&) = delete;
    void Disarm() { m_armed = false; }

private:
    const std::string& m_path;
    const JobSettings& m_settings;
    bool m_armed = true;
};

}  // namespace tavio
