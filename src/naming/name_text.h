#pragma once

#include <string>
#include <string_view>

namespace tavio {

// The text after the last "." of a file name; empty when the name holds no ".".
std::string GetExtension(std::string_view fileName);

// The extension in upper case for mode 0, in lower case for mode 1, unchanged otherwise
// (mode is the setting m_ex_upper). Only ASCII letters change: the text is UTF-8.
std::string ConvertExtensionCase(std::string_view extension, int mode);

// Removes, in place, every \ / : * ? < > | and " (names also land on FAT and exFAT cards).
void StripUnsafeChars(std::string& text);

}  // namespace tavio
