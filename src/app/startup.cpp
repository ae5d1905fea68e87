#include "app/startup.h"

#include <algorithm>

#include "naming/normalize.h"

namespace tavio {

StartupState StartUp(const std::vector<std::string>& command_line, std::int64_t now,
                     const OptionMessageSink& show, CommandLineFront front) {
    StartupState state;
    state.settings_file = PrepareSettingsFile();
    state.settings = LoadSettings(state.settings_file, DefaultJobSettings(ReadMachineFolders()),
                                  &state.settings_warnings);
    CountProgramStart(state.settings, now);
    state.command_line_ok =
        ApplyCommandLine(command_line, state.settings, state.request, show, front);
    return state;
}

void ReadControlValues(JobSettings& s) {
    NormalizeFolderList(s.indir);
    // Several output folders may be typed into one edit, so its items are completed one by one:
    // completing only the last one would run the first folder into the file names.
    NormalizeFolderList(s.outdir);
    NormalizeFolderList(s.video_dir);
    NormalizeFolder(s.thumbdir);
    NormalizePattern(s.naming);
    NormalizePattern(s.thumbnaming);
    s.thumbwidth = std::clamp(s.thumbwidth, 16, 3200);
    s.thumbheight = std::clamp(s.thumbheight, 16, 3200);
}

}  // namespace tavio
