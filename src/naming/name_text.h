#pragma once

#include <string>
#include <string_view>

namespace tavio {

// The text after the last "." of a file name; empty when the name holds no ".".
std::string GetExtension(std::string_view fileName);

// The text with its ASCII letters in upper case; other bytes (UTF-8) as they are.
std::string UpperAscii(std::string_view text);

// The extension in upper case for mode 0, in lower case for mode 1, unchanged otherwise
// (mode is the setting m_ex_upper). Only ASCII letters change: the text is UTF-8.
std::string ConvertExtensionCase(std::string_view extension, int mode);

// Removes, in place, every \ / : * ? < > | and " (names also land on FAT and exFAT cards).
void StripUnsafeChars(std::string& text);

// A control character: below 0x20, or 0x7F.
constexpr bool IsControlChar(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Text taken from a card (an EXIF maker or model, an original name) made safe to stand in a
// path, in place: every control character becomes "_", and so does every name part ("/"
// apart) that is "." or "..", so that a card can neither climb out of the output tree nor put
// line breaks and escape sequences into names. Patterns typed by the user never pass here.
void SanitizeCardText(std::string& text);

}  // namespace tavio
