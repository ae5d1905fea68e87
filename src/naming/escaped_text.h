#pragma once

#include <string>
#include <string_view>

namespace tavio {

// Names as they are printed. A name from a card can hold any byte but "/" and zero; printed raw,
// its escape sequences would drive the terminal and its tabs and line breaks would break the
// lines that scripts read.

// Every control character (below 0x20, and 0x7F) as \t, \n, \r or \xHH; all else unchanged.
std::string EscapeControlChars(std::string_view text);

// A text of several lines that may quote names (a message): its line breaks stay, every other
// control character is shown as EscapeControlChars shows it.
std::string EscapeControlCharsKeepingLines(std::string_view text);

// A field of a tab-separated line (the plan): a backslash as \\, then the control characters
// as EscapeControlChars shows them, so that tabs and line breaks stay separators and the field
// reads back unambiguously.
std::string EscapePlanField(std::string_view text);

}  // namespace tavio
