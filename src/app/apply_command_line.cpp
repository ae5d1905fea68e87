#include <cctype>
#include <climits>
#include <cstdint>

#include "app/command_line.h"
#include "app/settings.h"

namespace tavio {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Leading white space, an optional sign and the leading digits; no digit gives 0. Values beyond
// the int range are held at its ends instead of wrapping.
int IntegerValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

bool IsAbsolutePath(const std::string& token) {
    return !token.empty() && token[0] == '/';
}

}  // namespace

bool ApplyCommandLine(const std::vector<std::string>& tokens, JobSettings& s, bool& auto_exec,
                      const OptionMessageSink& show) {
    struct OnOff {
        const char* name;
        void (*apply)(JobSettings&, bool);
    };
    static const OnOff kOnOff[] = {
        {"-confirm", [](JobSettings& j, bool on) { j.b_confirm = on; }},
        {"-autoquit", [](JobSettings& j, bool on) { j.b_autoquit = on; }},
        {"-autodetect",
         [](JobSettings& j, bool on) {
             j.b_auto_detect = on;
             j.b_manual_detect = !on;
         }},
        {"-deleteorg", [](JobSettings& j, bool on) { j.b_deleteok = on; }},
        {"-makethumbnails", [](JobSettings& j, bool on) { j.b_thumb = on; }},
        {"-rotatebyexif", [](JobSettings& j, bool on) { j.b_orientation = on; }},
        {"-smartcopy", [](JobSettings& j, bool on) { j.m_SMARTREPLACE = on; }},
        {"-addsn", [](JobSettings& j, bool on) { j.m_ALWAYSSN = on; }},
    };
    struct Valued {
        const char* name;
        void (*apply)(JobSettings&, const std::string&);
    };
    static const Valued kValued[] = {
        {"-indir", [](JobSettings& j, const std::string& v) { j.indir = v; }},
        {"-outdir", [](JobSettings& j, const std::string& v) { j.outdir = v; }},
        {"-outfile", [](JobSettings& j, const std::string& v) { j.naming = v; }},
        {"-thumbnailoutdir", [](JobSettings& j, const std::string& v) { j.thumbdir = v; }},
        {"-thumbnailoutfile", [](JobSettings& j, const std::string& v) { j.thumbnaming = v; }},
        {"-videooutdir",
         [](JobSettings& j, const std::string& v) {
             j.video_dir = v;
             j.b_video_dir = 1;
         }},
        {"-accept", [](JobSettings& j, const std::string& v) { j.m_extensions = v; }},
        {"-thumbnailwidth",
         [](JobSettings& j, const std::string& v) { j.thumbwidth = IntegerValue(v); }},
        {"-ow_sndigits",
         [](JobSettings& j, const std::string& v) { j.m_serialColumn = IntegerValue(v); }},
        {"-ow_snchar", [](JobSettings& j, const std::string& v) { j.m_serialChar = v; }},
    };

    size_t i = 0;
    while (i < tokens.size()) {
        const std::string option = Lower(tokens[i]);
        const std::string value = i + 1 < tokens.size() ? tokens[i + 1] : std::string();
        bool handled = false;
        for (const OnOff& o : kOnOff) {
            if (option != o.name) continue;
            const std::string lowered = Lower(value);
            if (lowered != "on" && lowered != "off") {
                ShowOptionError(show, option, lowered);
                auto_exec = false;
                return false;
            }
            o.apply(s, lowered == "on");
            i += 2;
            handled = true;
            break;
        }
        if (handled) continue;
        for (const Valued& v : kValued) {
            if (option != v.name) continue;
            if (value.empty()) {
                ShowOptionError(show, option, value);
                auto_exec = false;
                return false;
            }
            v.apply(s, value);
            i += 2;
            handled = true;
            break;
        }
        if (handled) continue;
        if (option == "-ow_addsn") {
            s.b_add_serial = 1;
            s.b_nocopy = 0;
            s.b_overwrite = 0;
        } else if (option == "-ow_nocopy") {
            s.b_nocopy = 1;
            s.b_add_serial = 0;
            s.b_overwrite = 0;
        } else if (option == "-autoexec") {
            auto_exec = true;
        } else if (IsAbsolutePath(tokens[i])) {
            // File names are case-sensitive here: the path is taken as given.
            s.indir = tokens[i];
        } else {
            if (show) show(UnknownOptionText(option));
            auto_exec = false;
            return false;
        }
        ++i;
    }
    return true;
}

bool ApplyCommandLine(const std::string& text, JobSettings& settings, bool& auto_exec,
                      const OptionMessageSink& show) {
    std::vector<std::string> tokens;
    TokenizeCommandLine(text, tokens);
    return ApplyCommandLine(tokens, settings, auto_exec, show);
}

}  // namespace tavio
