#include "naming/xmp_text.h"

namespace tavio {
namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '_' || c == '-' || c == '.';
}

}  // namespace

std::string XmpProperty(std::string_view packet, std::string_view name) {
    if (name.empty()) return {};
    for (std::size_t at = packet.find(name); at != std::string_view::npos;
         at = packet.find(name, at + 1)) {
        // The name must stand alone: not the tail of a longer one ("exif:DateTimeOriginal"
        // inside "xexif:DateTimeOriginal").
        if (at > 0 && IsNameChar(packet[at - 1])) continue;
        std::size_t after = at + name.size();
        if (after >= packet.size()) break;
        if (at > 0 && packet[at - 1] == '<' && packet[after] == '>') {
            const std::size_t end = packet.find('<', after + 1);
            if (end == std::string_view::npos) break;
            return std::string(packet.substr(after + 1, end - after - 1));
        }
        while (after < packet.size() && (packet[after] == ' ' || packet[after] == '\n' ||
                                         packet[after] == '\r' || packet[after] == '\t'))
            ++after;
        if (after + 1 >= packet.size() || packet[after] != '=') continue;
        ++after;
        while (after < packet.size() && (packet[after] == ' ' || packet[after] == '\n'))
            ++after;
        if (after >= packet.size()) break;
        const char quote = packet[after];
        if (quote != '"' && quote != '\'') continue;
        const std::size_t end = packet.find(quote, after + 1);
        if (end == std::string_view::npos) break;
        return std::string(packet.substr(after + 1, end - after - 1));
    }
    return {};
}

}  // namespace tavio
