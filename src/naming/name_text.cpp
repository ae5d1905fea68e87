#include "naming/name_text.h"

#include <algorithm>

namespace tavio {

std::string GetExtension(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    return std::string(fileName.substr(dot + 1));
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string ConvertExtensionCase(std::string_view extension, int mode) {
    if (mode == 0) return UpperAscii(extension);
    std::string out(extension);
    if (mode == 1) {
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

void SanitizeCardText(std::string& text) {
    std::replace_if(text.begin(), text.end(), IsControlChar, '_');
    std::string out;
    out.reserve(text.size());
    std::size_t begin = 0;
    for (;;) {
        const std::size_t slash = text.find('/', begin);
        const std::string_view part = std::string_view(text).substr(
            begin, slash == std::string::npos ? std::string::npos : slash - begin);
        out += part == "." || part == ".." ? std::string_view("_") : part;
        if (slash == std::string::npos) break;
        out += '/';
        begin = slash + 1;
    }
    text = std::move(out);
}

}  // namespace tavio
