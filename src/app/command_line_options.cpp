#include <algorithm>
#include <cctype>

#include "app/command_line.h"
#include "app/settings.h"

namespace tavio {

namespace {

using Request = CommandLineRequest;
using Value = OptionValue;
using Place = OptionPlace;
using Rule = ValueRule;

bool On(const std::string& value) {
    return value == "on";
}

// Leading white space, an optional sign and the leading digits; no digit gives 0. Values beyond
// the int range are held at its ends instead of wrapping.
int IntegerValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 1;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    if (negative) value = -value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

constexpr CommandLineOption kOptions[] = {
    {"-confirm", Value::kOnOff, Place::kAnywhere, "on|off",
     "show the plan and ask before copying (needs a terminal)",
     [](JobSettings& s, Request&, const std::string& v) { s.b_confirm = On(v); }},
    {"-autodetect", Value::kOnOff, Place::kAnywhere, "on|off",
     "on: copy from the detected memory cards; off: from -indir",
     [](JobSettings& s, Request&, const std::string& v) {
         s.b_auto_detect = On(v);
         s.b_manual_detect = !On(v);
     }},
    {"-indir",
     Value::kText,
     Place::kAnywhere,
     "FOLDERS",
     "source folders, comma-separated (an absolute path alone sets it too)",
     [](JobSettings& s, Request&, const std::string& v) { s.indir = v; },
     {},
     Rule::kFolders},
    {"-outdir",
     Value::kText,
     Place::kAnywhere,
     "PATTERNS",
     "output folder patterns, comma-separated (e.g. ~/Pictures/%Y%m/)",
     [](JobSettings& s, Request&, const std::string& v) { s.outdir = v; },
     {},
     Rule::kFolders},
    {"-outfile",
     Value::kText,
     Place::kAnywhere,
     "PATTERN",
     "file name pattern without extension (e.g. %y%m%d_%H%M%S)",
     [](JobSettings& s, Request&, const std::string& v) { s.naming = v; },
     {},
     Rule::kFilePattern},
    {"-videooutdir",
     Value::kText,
     Place::kAnywhere,
     "PATTERNS",
     "video folder patterns, comma-separated (default: beside the photos)",
     [](JobSettings& s, Request&, const std::string& v) {
         s.video_dir = v;
         s.b_video_dir = 1;
     },
     {},
     Rule::kFolders},
    {"-accept",
     Value::kText,
     Place::kAnywhere,
     "EXTENSIONS",
     "picture extensions, comma-separated (e.g. JPG,TIF)",
     [](JobSettings& s, Request&, const std::string& v) { s.m_extensions = v; },
     {},
     Rule::kExtensions},
    {"-sidecars",
     Value::kText,
     Place::kAnywhere,
     "EXTENSIONS",
     "files that go with a photo or video of their name, comma-separated\n"
     "(default XMP,THM,WAV; empty for none)",
     [](JobSettings& s, Request&, const std::string& v) { s.m_extensions_sidecar = v; },
     {},
     Rule::kExtensionsOrNone},
    {"-deleteorg", Value::kOnOff, Place::kAnywhere, "on|off",
     "delete each original once its copies are safely on disk",
     [](JobSettings& s, Request&, const std::string& v) { s.b_deleteok = On(v); }},
    {"-makethumbnails", Value::kOnOff, Place::kAnywhere, "on|off", "write JPEG thumbnails",
     [](JobSettings& s, Request&, const std::string& v) { s.b_thumb = On(v); }},
    {"-thumbnailoutdir",
     Value::kText,
     Place::kAnywhere,
     "PATTERN",
     "thumbnail folder pattern",
     [](JobSettings& s, Request&, const std::string& v) { s.thumbdir = v; },
     {},
     Rule::kFolder},
    {"-thumbnailoutfile",
     Value::kText,
     Place::kAnywhere,
     "PATTERN",
     "thumbnail name pattern",
     [](JobSettings& s, Request&, const std::string& v) { s.thumbnaming = v; },
     {},
     Rule::kFilePattern},
    {"-thumbnailwidth", Value::kNumber, Place::kAnywhere, "N", "thumbnail width in pixels",
     [](JobSettings& s, Request&, const std::string& v) { s.thumbwidth = IntegerValue(v); }},
    {"-rotatebyexif", Value::kOnOff, Place::kAnywhere, "on|off",
     "turn JPEG copies upright by their orientation",
     [](JobSettings& s, Request&, const std::string& v) { s.b_orientation = On(v); }},
    {"-smartcopy", Value::kOnOff, Place::kAnywhere, "on|off",
     "skip copies whose target already holds the same bytes",
     [](JobSettings& s, Request&, const std::string& v) { s.m_SMARTREPLACE = On(v); }},
    {"-ow_addsn", Value::kNone, Place::kAnywhere, "", "on a name clash add a serial number",
     [](JobSettings& s, Request&, const std::string&) {
         s.b_add_serial = 1;
         s.b_nocopy = 0;
         s.b_overwrite = 0;
     }},
    {"-ow_nocopy", Value::kNone, Place::kAnywhere, "", "on a name clash do not copy",
     [](JobSettings& s, Request&, const std::string&) {
         s.b_nocopy = 1;
         s.b_add_serial = 0;
         s.b_overwrite = 0;
     }},
    {"-skipimported", Value::kOnOff, Place::kAnywhere, "on|off",
     "skip files whose content the import history knows, wherever their\n"
     "earlier copy went",
     [](JobSettings& s, Request&, const std::string& v) { s.m_SKIP_IMPORTED = On(v); }},
    {"-addsn", Value::kOnOff, Place::kAnywhere, "on|off", "serial number 1 even without a clash",
     [](JobSettings& s, Request&, const std::string& v) { s.m_ALWAYSSN = On(v); }},
    {"-ow_snchar",
     Value::kText,
     Place::kAnywhere,
     "TEXT",
     "text between a name and its serial number",
     [](JobSettings& s, Request&, const std::string& v) { s.m_serialChar = v; },
     {},
     Rule::kFilePattern},
    {"-ow_sndigits",
     Value::kNumber,
     Place::kAnywhere,
     "N",
     "digits of the serial number (1 to 9)",
     [](JobSettings& s, Request&, const std::string& v) { s.m_serialColumn = IntegerValue(v); },
     {},
     Rule::kSerialDigits},
    // tavio-cli always runs its job and ends after it; these two are accepted so that Tavio's
    // command lines work unchanged. -autoquit still needs its on or off, as in Tavio.
    {"-autoexec", Value::kNone, Place::kAnywhere, "",
     "accepted for compatibility with Tavio (the job always runs)",
     [](JobSettings&, Request& r, const std::string&) { r.auto_exec = true; }},
    {"-autoquit", Value::kOnOff, Place::kAnywhere, "on|off",
     "accepted for compatibility with Tavio (tavio-cli always ends)",
     [](JobSettings& s, Request&, const std::string& v) { s.b_autoquit = On(v); }},
    {"--plan", Value::kNone, Place::kTerminal, "",
     "print the plan (source folder, source name, target folder, the name the\n"
     "copy takes with its serial number, what the job does: copy, copy with a\n"
     "serial number, replace the file there or skip and why, then each further\n"
     "output folder; tab-separated, one file a line, in the job's order), as\n"
     "the clash policy decides against the output as it stands, and copy\n"
     "nothing; in names a tab is written \\t, a line break \\n, a backslash \\\\\n"
     "and other control characters \\xHH",
     [](JobSettings&, Request& r, const std::string&) { r.plan_only = true; }},
    {"--history", Value::kNone, Place::kFirstArgument, "",
     "list past imports, newest first (first argument only): import time,\n"
     "shooting time, size, source, card label, content hash and target paths,\n"
     "tab-separated and escaped as --plan escapes names",
     nullptr},
    {"--verify-history", Value::kNone, Place::kFirstArgument, "",
     "check that every imported copy still exists with its content (first\n"
     "argument only); print each one missing or changed, exit status 1 when any is,\n"
     "2 when there is no history or it cannot be read",
     nullptr},
    {"--help", Value::kNone, Place::kFirstArgument, "", "show this help (first argument only)",
     nullptr, "-h"},
    {"--version", Value::kNone, Place::kFirstArgument, "", "show the version (first argument only)",
     nullptr},
};

}  // namespace

std::span<const CommandLineOption> CommandLineOptions() {
    return kOptions;
}

const CommandLineOption* FindCommandLineOption(std::string_view token) {
    const std::string lowered = LowerAscii(token);
    for (const CommandLineOption& o : kOptions) {
        if (lowered == o.name || (!o.alias.empty() && lowered == o.alias)) return &o;
    }
    return nullptr;
}

bool CommandLineOptionTakesValue(const std::string& token) {
    const CommandLineOption* o = FindCommandLineOption(token);
    return o && o->value != OptionValue::kNone;
}

std::string CommandLineOptionsHelp() {
    constexpr size_t kColumn = 27;  // two blanks at least before the description
    std::string text;
    Place place = kOptions[0].place;
    for (const CommandLineOption& o : kOptions) {
        if (o.place != place && o.place == Place::kTerminal) text += '\n';
        place = o.place;
        std::string head = "  " + std::string(o.name);
        if (!o.alias.empty()) head += ", " + std::string(o.alias);
        if (!o.help_value.empty()) head += " " + std::string(o.help_value);
        head.resize(std::max(kColumn, head.size() + 2), ' ');
        text += head;
        for (char c : o.help) {
            text += c;
            if (c == '\n') text += std::string(kColumn, ' ');
        }
        text += '\n';
    }
    return text;
}

}  // namespace tavio
