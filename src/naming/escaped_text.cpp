#include "naming/escaped_text.h"

#include "naming/name_text.h"

namespace tavio {
namespace {

std::string Escape(std::string_view text, bool backslash) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\' && backslash) {
            out += "\\\\";
        } else if (!IsControlChar(c)) {
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string EscapeControlChars(std::string_view text) {
    return Escape(text, false);
}

std::string EscapeControlCharsKeepingLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (;;) {
        const std::size_t end = text.find('\n');
        out += Escape(text.substr(0, end), false);
        if (end == std::string_view::npos) return out;
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

std::string EscapePlanField(std::string_view text) {
    return Escape(text, true);
}

}  // namespace tavio
