#include "resources/format_text.h"

#include <cctype>
#include <cstdio>

namespace tavio {

namespace {

std::string Pad(std::string text, int width, bool zero, bool left) {
    if (width <= 0 || static_cast<int>(text.size()) >= width) return text;
    const size_t fill = static_cast<size_t>(width) - text.size();
    if (left) return text + std::string(fill, ' ');
    if (zero && !text.empty() && text[0] == '-')
        return "-" + std::string(fill, '0') + text.substr(1);
    return std::string(fill, zero ? '0' : ' ') + text;
}

}  // namespace

std::string FormatText(const std::string& format, const std::vector<TextArg>& args) {
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[-0][width][.precision][l|ll]conversion
        size_t j = i + 1;
        bool left = false, zero = false;
        while (j < format.size() && (format[j] == '-' || format[j] == '0')) {
            (format[j] == '-' ? left : zero) = true;
            ++j;
        }
        int width = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) &&
               width < 1000)
            width = width * 10 + (format[j++] - '0');
        int precision = -1;
        if (j < format.size() && format[j] == '.') {
            precision = 0;
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) &&
                   precision < 100)
                precision = precision * 10 + (format[j++] - '0');
        }
        while (j < format.size() && format[j] == 'l')
            ++j;
        if (j >= format.size()) {
            out += format.substr(i);
            break;
        }
        const char conversion = format[j];
        const TextArg* arg = next < args.size() ? &args[next] : nullptr;
        std::string piece;
        bool known = true;
        switch (conversion) {
            case 'd':
            case 'i':
            case 'u':
                if (arg && std::holds_alternative<std::int64_t>(*arg))
                    piece = std::to_string(std::get<std::int64_t>(*arg));
                break;
            case 'f':
            case 'F':
                if (arg && std::holds_alternative<double>(*arg)) {
                    char buffer[64];
                    std::snprintf(buffer, sizeof buffer, "%.*f", precision < 0 ? 6 : precision,
                                  std::get<double>(*arg));
                    piece = buffer;
                }
                break;
            case 's':
                if (arg && std::holds_alternative<std::string>(*arg)) {
                    piece = std::get<std::string>(*arg);
                    if (precision >= 0 && static_cast<int>(piece.size()) > precision)
                        piece.resize(precision);
                }
                zero = false;
                break;
            case 'c':
                if (arg && std::holds_alternative<std::int64_t>(*arg))
                    piece = std::string(1, static_cast<char>(std::get<std::int64_t>(*arg)));
                zero = false;
                break;
            default:
                known = false;
        }
        if (!known) {
            out += format.substr(i, j + 1 - i);
        } else {
            ++next;
            out += Pad(piece, width, zero && !left, left);
        }
        i = j + 1;
    }
    return out;
}

}  // namespace tavio
