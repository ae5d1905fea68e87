#include "app/startup.h"

#include <algorithm>

namespace tavio {

namespace {

// A folder text as a folder: trimmed of blanks and ending in "/", so that names never run into
// the folder's last component. A blank text stays empty.
void CompleteFolder(std::string& folder) {
    const auto first = folder.find_first_not_of(" \t");
    if (first == std::string::npos) {
        folder.clear();
        return;
    }
    folder = folder.substr(first, folder.find_last_not_of(" \t") - first + 1);
    if (folder.back() != '/') folder += '/';
}

void CompleteFolderList(std::string& list) {
    std::string out;
    size_t begin = 0;
    for (;;) {
        const size_t comma = list.find(',', begin);
        std::string item =
            list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        CompleteFolder(item);
        out += item;
        if (comma == std::string::npos) break;
        out += ',';
        begin = comma + 1;
    }
    list = out;
}

}  // namespace

StartupState StartUp(const std::vector<std::string>& command_line, std::int64_t now,
                     const OptionMessageSink& show) {
    StartupState state;
    state.settings_file = PrepareSettingsFile();
    state.settings = LoadSettings(state.settings_file, DefaultJobSettings(ReadMachineFolders()));
    CountProgramStart(state.settings, now);
    state.command_line_ok = ApplyCommandLine(command_line, state.settings, state.auto_exec, show);
    return state;
}

void ReadControlValues(JobSettings& s) {
    CompleteFolderList(s.indir);
    CompleteFolderList(s.outdir);
    CompleteFolderList(s.video_dir);
    CompleteFolder(s.thumbdir);
    if (s.naming.empty()) s.naming = "%y%m%d_%H%M%S";
    if (s.thumbnaming.empty()) s.thumbnaming = "%y%m%d_%H%M%S";
    s.thumbwidth = std::clamp(s.thumbwidth, 16, 3200);
    s.thumbheight = std::clamp(s.thumbheight, 16, 3200);
}

}  // namespace tavio
