#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavio {

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Decodes Windows code page 932 (Japanese Shift_JIS with Microsoft's extensions) into
// UTF-8; nothing when the text holds a byte sequence that the code page does not define.
std::optional<std::string> Cp932ToUtf8(std::string_view text);

// UTF-8 as it stands when valid, else decoded from code page 932, else the bytes unchanged:
// files carried over from Windows keep working and nothing read is thrown away.
std::string ToUtf8FromUtf8OrCp932(std::string_view text);

}  // namespace tavio
