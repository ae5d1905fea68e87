#include "naming/name_text.h"

#include <algorithm>

namespace tavio {

std::string GetExtension(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    return std::string(fileName.substr(dot + 1));
}

std::string ConvertExtensionCase(std::string_view extension, int mode) {
    std::string out(extension);
    if (mode == 0) {
        for (char& c : out) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
    } else if (mode == 1) {
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

void StripUnsafeChars(std::string& text) {
    constexpr std::string_view kUnsafe = "\\/:*?<>|\"";
    std::erase_if(text, [&](char c) { return kUnsafe.find(c) != std::string_view::npos; });
}

}  // namespace tavio
