#include "ui/help.h"

#include "platform/detached_process.h"
#include "platform/file_status.h"
#include "platform/folders.h"

namespace tavio {

namespace {

DesktopOpener& Opener() {
    static DesktopOpener opener;
    return opener;
}

bool OpenWithDesktop(const std::string& path, std::string* error) {
    if (Opener()) return Opener()(path, error);
    // "--" is not understood by xdg-open; an absolute path never starts with "-" anyway.
    return StartDetached("xdg-open", {path}, error);
}

bool IsFile(const std::string& path) {
    return ReadFileStatus(path).is_regular;
}

bool OpenExisting(const std::string& path, std::string* error) {
    if (!IsFile(path)) {
        if (error) *error = path + ": no such file";
        return false;
    }
    return OpenWithDesktop(path, error);
}

}  // namespace

std::string HelpPage(const std::string& program_folder, bool japanese) {
    if (!japanese && IsFile(program_folder + kEnglishHelpPageName))
        return program_folder + kEnglishHelpPageName;
    return program_folder + kHelpPageName;
}

std::string HelpTarget(const std::string& current_folder, const std::string& program_folder,
                       bool japanese) {
    const std::string chm = (current_folder == "/" ? "" : current_folder) + "/Tavio.chm";
    if (!current_folder.empty() && IsFile(chm)) return chm;
    return HelpPage(program_folder, japanese);
}

bool OpenHelp(bool japanese, std::string* error) {
    return OpenExisting(HelpTarget(CurrentFolder().value_or(""), GetProgramFolder(), japanese),
                        error);
}

bool OpenHelpPage(bool japanese, std::string* error) {
    return OpenExisting(HelpPage(GetProgramFolder(), japanese), error);
}

DesktopOpener SetDesktopOpener(DesktopOpener opener) {
    DesktopOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

}  // namespace tavio
