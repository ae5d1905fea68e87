#pragma once

#include <functional>
#include <string>

namespace tavio {

// The name of the help page installed beside the program.
inline constexpr const char* kHelpPageName = "tavio-help.html";

// What the Help command opens: "Tavio.chm" in the current folder, as designed, when it is
// there; otherwise Tavio's own help page in the program folder (Linux has no viewer for the
// designed format, so the page stands in for it). `current_folder` has no trailing "/",
// `program_folder` has one.
std::string HelpTarget(const std::string& current_folder, const std::string& program_folder);

// The Help command (button 1043, F1): opens HelpTarget of this process. False, with the
// reason, when nothing could be opened.
bool OpenHelp(std::string* error = nullptr);

// Opens Tavio's own help page from the program folder (also the program's web page).
bool OpenHelpPage(std::string* error = nullptr);

// How a file is opened with the desktop's default program: xdg-open, started detached and
// without a shell. Tests put their own opener here; an empty function brings the real one
// back. Answers the opener it replaces.
using DesktopOpener = std::function<bool(const std::string& path, std::string* error)>;
DesktopOpener SetDesktopOpener(DesktopOpener opener);

}  // namespace tavio
