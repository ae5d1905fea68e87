#include <cctype>

#include "app/command_line.h"
#include "app/path_text_rules.h"
#include "app/settings.h"

namespace tavio {

namespace {

// The longest extension a file name can carry after its dot.
constexpr std::size_t kMaxExtensionBytes = 254;

bool ReadHere(const CommandLineOption& o, CommandLineFront front) {
    switch (o.place) {
        case OptionPlace::kAnywhere:
            return true;
        case OptionPlace::kTerminal:
            return front == CommandLineFront::kTerminal;
        case OptionPlace::kFirstArgument:
            return false;  // tavio-cli reads them before this
    }
    return false;
}

bool IsAbsolutePath(const std::string& token) {
    return !token.empty() && token[0] == '/';
}

}  // namespace

// Why an extension list does not hold extensions; empty when it does. An extension is at most
// a file name long, the list at most a path.
std::string ExtensionsBroken(std::string_view value) {
    if (value.size() > kMaxPathTextBytes)
        return "longer than " + std::to_string(kMaxPathTextBytes) + " bytes (" +
               std::to_string(value.size()) + ")";
    std::size_t length = 0;
    for (const char c : value) {
        if (c == ',') {
            length = 0;
        } else if (c != ' ' && !std::isalnum(static_cast<unsigned char>(c))) {
            return "an extension is letters and digits, without a dot (JPG,TIF)";
        } else if (c != ' ' && ++length > kMaxExtensionBytes) {
            return "an extension is at most " + std::to_string(kMaxExtensionBytes) + " bytes";
        }
    }
    return {};
}

std::string ValueRuleBroken(ValueRule rule, std::string_view value) {
    if (rule == ValueRule::kAny) return {};
    if (rule == ValueRule::kExtensions || rule == ValueRule::kExtensionsOrNone)
        return ExtensionsBroken(value);
    if (rule == ValueRule::kSerialDigits)
        return value.size() == 1 && value[0] >= '1' && value[0] <= '9'
                   ? std::string()
                   : "a whole number from 1 to 9";
    if (value.size() > kMaxPathTextBytes)
        return "longer than " + std::to_string(kMaxPathTextBytes) + " bytes (" +
               std::to_string(value.size()) + ")";
    switch (rule) {
        case ValueRule::kFolder:
            if (HasDotPart(value)) return "no folder of the path may be \".\" or \"..\"";
            break;
        case ValueRule::kFolders:
            if (FolderListHasDotPart(value)) return "no folder of the path may be \".\" or \"..\"";
            break;
        case ValueRule::kFilePattern:
            if (value.find('/') != std::string_view::npos)
                return "a file name pattern cannot hold \"/\"";
            break;
        case ValueRule::kAny:
        case ValueRule::kExtensions:
        case ValueRule::kExtensionsOrNone:
        case ValueRule::kSerialDigits:
            break;
    }
    return {};
}

bool ApplyCommandLine(const std::vector<std::string>& tokens, JobSettings& s,
                      CommandLineRequest& request, const OptionMessageSink& show,
                      CommandLineFront front) {
    auto refuse = [&](const std::string& message) {
        if (show) show(message);
        request.auto_exec = false;
        return false;
    };
    // The designed text, with the reason on a line of its own.
    auto refuse_value = [&](const std::string& option, const std::string& value,
                            const std::string& why) {
        return refuse(OptionErrorText(option, TextHead(value)) + why + "\n");
    };
    size_t i = 0;
    while (i < tokens.size()) {
        const std::string option = LowerAscii(tokens[i]);
        const CommandLineOption* o = FindCommandLineOption(option);
        if (!o || !ReadHere(*o, front)) {
            if (IsAbsolutePath(tokens[i])) {
                // It stands for -indir and follows its rule.
                const std::string why = ValueRuleBroken(ValueRule::kFolders, tokens[i]);
                if (!why.empty()) return refuse_value("-indir", tokens[i], why);
                // File names are case-sensitive here: the path is taken as given.
                s.indir = tokens[i];
                ++i;
                continue;
            }
            return refuse(UnknownOptionText(option));
        }
        if (o->value == OptionValue::kNone) {
            o->apply(s, request, std::string());
            ++i;
            continue;
        }
        const std::string value = i + 1 < tokens.size() ? tokens[i + 1] : std::string();
        if (o->value == OptionValue::kOnOff) {
            const std::string lowered = LowerAscii(value);
            if (lowered != "on" && lowered != "off")
                return refuse(OptionErrorText(option, lowered));
            o->apply(s, request, lowered);
        } else {
            // An empty value that is there stands for none where the rule says so; a missing one
            // is refused all the same.
            const bool none = o->rule == ValueRule::kExtensionsOrNone && i + 1 < tokens.size();
            if (value.empty() && !none) return refuse(OptionErrorText(option, value));
            const std::string why = ValueRuleBroken(o->rule, value);
            if (!why.empty()) return refuse_value(option, value, why);
            o->apply(s, request, value);
        }
        i += 2;
    }
    return true;
}

bool ApplyCommandLine(const std::vector<std::string>& tokens, JobSettings& settings,
                      bool& auto_exec, const OptionMessageSink& show) {
    CommandLineRequest request;
    request.auto_exec = auto_exec;
    const bool ok = ApplyCommandLine(tokens, settings, request, show, CommandLineFront::kWindow);
    auto_exec = request.auto_exec;
    return ok;
}

bool ApplyCommandLine(const std::string& text, JobSettings& settings, bool& auto_exec,
                      const OptionMessageSink& show) {
    std::vector<std::string> tokens;
    TokenizeCommandLine(text, tokens);
    return ApplyCommandLine(tokens, settings, auto_exec, show);
}

}  // namespace tavio
