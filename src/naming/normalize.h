#pragma once

#include <string>

namespace tavio {

// The cleaning of what the user types into the main window before it becomes a setting.

// One folder: trimmed; an empty text stays empty; a text that already ends with "/" is taken
// as it stands; otherwise "/" is appended and every * ? < > | and double quote becomes "_"
// (":" and "\" are kept).
void NormalizeFolder(std::string& text);

// A comma-separated folder list: trimmed, each item through NormalizeFolder, joined by ","
// in order; empty items stay empty and keep their place.
void NormalizeFolderList(std::string& text);

// A naming pattern: trimmed; an empty text (or one of blanks) becomes "%y%m%d_%H%M%S"; every
// : * ? < > | and double quote becomes "_" ("/" and "\" are kept); a final ".jpg" of any case
// is cut off, since the extension is appended anyway.
void NormalizePattern(std::string& text);

// The pattern an empty naming field stands for.
inline constexpr const char* kDefaultNamingPattern = "%y%m%d_%H%M%S";

}  // namespace tavio
