#include "naming/normalize.h"

#include <string_view>

#include "naming/lists.h"

namespace tavio {

namespace {

void TrimInPlace(std::string& text) {
    text = std::string(Trim(text));
}

void ReplaceAny(std::string& text, std::string_view characters) {
    for (char& c : text)
        if (characters.find(c) != std::string_view::npos) c = '_';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void NormalizeFolder(std::string& text) {
    TrimInPlace(text);
    // UTF-8 never puts "/" inside a character, so a final "/" always ends the text.
    if (text.empty() || text.back() == '/') return;
    text += '/';
    ReplaceAny(text, "*?<>|\"");
}

void NormalizeFolderList(std::string& text) {
    TrimInPlace(text);
    std::string joined;
    bool first = true;
    for (std::string item : SplitList(text, ',')) {
        NormalizeFolder(item);
        if (!first) joined += ',';
        joined += item;
        first = false;
    }
    text = joined;
}

void NormalizePattern(std::string& text) {
    TrimInPlace(text);
    // A pattern of blanks would name every file ".JPG": a hidden file, and the same name for
    // every photo. It stands for the default as an empty one does.
    if (text.empty()) {
        text = kDefaultNamingPattern;
        return;
    }
    ReplaceAny(text, ":*?<>|\"");
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos || text.size() - dot > 4) return;
    std::string tail = text.substr(dot);
    for (char& c : tail)
        c = AsciiLower(c);
    if (tail == ".jpg") text.erase(dot);
}

}  // namespace tavio
