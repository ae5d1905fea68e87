#pragma once

#include <functional>
#include <string>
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

// Whether the option (any case) takes the next token as its value.
bool CommandLineOptionTakesValue(const std::string& token);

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
// token it shows its message, clears auto_exec and answers false; the settings changed by the
// tokens before it stay changed. "-autoexec" sets auto_exec.
bool ApplyCommandLine(const std::vector<std::string>& tokens, JobSettings& settings,
                      bool& auto_exec, const OptionMessageSink& show);

// The same for a command-line text, cut by TokenizeCommandLine.
bool ApplyCommandLine(const std::string& text, JobSettings& settings, bool& auto_exec,
                      const OptionMessageSink& show);

}  // namespace tavio
