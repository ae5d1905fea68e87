#pragma once

#include <functional>
#include <string>

namespace tavio {

// The names of the help pages installed beside the program: the Japanese one, and the English
// one that comes with the English resource libraries.
inline constexpr const char* kHelpPageName = "tavio-help.html";
inline constexpr const char* kEnglishHelpPageName = "tavio-help-en.html";

// Tavio's own help page in the program folder, in the language of the window's texts: the
// English page for English texts where it is there, else the Japanese one. `program_folder` has
// a trailing "/".
std::string HelpPage(const std::string& program_folder, bool japanese);

// What the Help command opens: "Tavio.chm" in the current folder, as designed, when it is
// there; otherwise HelpPage (Linux has no viewer for the designed format, so the page stands in
// for it). `current_folder` has no trailing "/", `program_folder` has one.
std::string HelpTarget(const std::string& current_folder, const std::string& program_folder,
                       bool japanese = true);

// The Help command (button 1043, F1): opens HelpTarget of this process. False, with the
// reason, when nothing could be opened.
bool OpenHelp(bool japanese, std::string* error = nullptr);

// Opens Tavio's own help page from the program folder (also the program's web page).
bool OpenHelpPage(bool japanese, std::string* error = nullptr);

// How a file is opened with the desktop's default program: xdg-open, started detached and
// without a shell. Tests put their own opener here; an empty function brings the real one
// back. Answers the opener it replaces.
using DesktopOpener = std::function<bool(const std::string& path, std::string* error)>;
DesktopOpener SetDesktopOpener(DesktopOpener opener);

}  // namespace tavio
