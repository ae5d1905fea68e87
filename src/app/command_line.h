#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavio {

struct JobSettings;

// Cuts a command-line text into tokens: blanks separate, a token may be wrapped in double
// quotes to hold blanks (a run of blanks inside quotes becomes one), a quoted token left open
// is dropped, every token is trimmed. Any tokens held before are dropped.
void TokenizeCommandLine(const std::string& text, std::vector<std::string>& tokens);

// Tokens taken from an argument vector as the system handed it over: every argument is one
// token (trimmed), so paths with blanks need no quoting.
std::vector<std::string> TokensFromArguments(int argc, const char* const* argv);

// The token with its ASCII letters in lower case, as options and on/off values are compared.
std::string LowerAscii(std::string_view token);

// What a command line asks for beyond the Job settings.
struct CommandLineRequest {
    bool auto_exec = false;  // -autoexec: start a job at once
    bool plan_only = false;  // tavio-cli --plan: print the plan and copy nothing
};

// Which program reads the command line: tavio-cli knows a few options of its own.
enum class CommandLineFront { kWindow, kTerminal };

// What follows an option. kOnOff takes "on" or "off" (any case); kText and kNumber take the
// next token whatever it looks like, and refuse an empty one (unless their rule gives it a
// meaning).
enum class OptionValue { kNone, kOnOff, kText, kNumber };

// What a text value may hold besides not being empty. A value that breaks its rule is refused
// as a bad option: it would write where the user did not mean.
enum class ValueRule {
    kAny,
    kFolder,       // one folder: no part "." or "..", at most kMaxPathTextBytes
    kFolders,      // comma-separated folders, each as kFolder
    kFilePattern,  // a file naming pattern or a part of names: no "/", at most kMaxPathTextBytes
    kExtensions,   // comma-separated extensions, each of ASCII letters and digits (blanks and
                   // empty items aside, as the list's cleaning drops them)
    kExtensionsOrNone,  // as kExtensions, and an empty value means none
    kSerialDigits,      // the digits of a serial number: a whole number from 1 to 9
};

// Why a value breaks its rule; empty when it does not.
std::string ValueRuleBroken(ValueRule rule, std::string_view value);

// Where an option is read.
enum class OptionPlace {
    kAnywhere,       // by Tavio and tavio-cli, in order
    kTerminal,       // by tavio-cli only, in order
    kFirstArgument,  // by tavio-cli only, and only as the first argument (--help, --version)
};

// One option: the parser, the "takes a value" rule, tavio-cli's --help, its manual page and
// its completion all follow these rows.
struct CommandLineOption {
    std::string_view name;  // lower case, as matched
    OptionValue value;
    OptionPlace place;
    std::string_view help_value;  // the value as --help shows it ("on|off", "FOLDERS", or none)
    std::string_view help;        // --help's description; "\n" continues on the next line
    // Takes the value ("on" or "off" lowered for kOnOff, as given otherwise, empty for kNone);
    // nothing for the options of the first argument, which tavio-cli handles itself.
    void (*apply)(JobSettings&, CommandLineRequest&, const std::string& value);
    std::string_view alias = {};  // a second name
    ValueRule rule = ValueRule::kAny;
};

// Every option, in the order --help lists them.
std::span<const CommandLineOption> CommandLineOptions();

// The row of an option (any case, alias too), or nothing.
const CommandLineOption* FindCommandLineOption(std::string_view token);

// Whether the option (any case) takes the next token as its value.
bool CommandLineOptionTakesValue(const std::string& token);

// The option lines of tavio-cli's --help, one row of the table each.
std::string CommandLineOptionsHelp();

// "Illegal Option Error:\n%s\n%s\n" filled with the option and its value.
std::string OptionErrorText(const std::string& option, const std::string& value);
// "Unknown option : %s" filled with the token.
std::string UnknownOptionText(const std::string& token);

// Shows a message to the user (a message box with an OK button in the window, a line on the
// terminal in tavio-cli) and returns when it was dismissed.
using OptionMessageSink = std::function<void(const std::string& text)>;

// Shows OptionErrorText(option, value) through the sink.
void ShowOptionError(const OptionMessageSink& show, const std::string& option,
                     const std::string& value);

// Applies command-line tokens to the Job settings in order; a later option overrides an earlier
// one. Answers true when there were no tokens or every token was accepted. On the first bad
// token it shows its message, clears request.auto_exec and answers false; the settings changed
// by the tokens before it stay changed. Options of the other front, and those read only as the
// first argument, are unknown here.
bool ApplyCommandLine(const std::vector<std::string>& tokens, JobSettings& settings,
                      CommandLineRequest& request, const OptionMessageSink& show,
                      CommandLineFront front);

// The window's form: "-autoexec" sets auto_exec.
bool ApplyCommandLine(const std::vector<std::string>& tokens, JobSettings& settings,
                      bool& auto_exec, const OptionMessageSink& show);

// The same for a command-line text, cut by TokenizeCommandLine.
bool ApplyCommandLine(const std::string& text, JobSettings& settings, bool& auto_exec,
                      const OptionMessageSink& show);

}  // namespace tavio
