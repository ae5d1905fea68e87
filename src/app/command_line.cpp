/*
 * Turns command-line input, either one text or an argument vector, into trimmed tokens, and builds
 * the messages shown for tokens that are refused. Text is cut at blanks first, and pieces
 * belonging to one quoted token are then joined again.
 */
#include "app/command_line.h"

#include <cctype>

#include "naming/lists.h"

namespace tavio {

void TokenizeCommandLine(const std::string& text, std::vector<std::string>& tokens) {
    tokens.clear();
    const std::vector<std::string> pieces = SplitList(text, ' ');

    std::string accumulator;
    bool in_quotes = false;
    for (const std::string& piece : pieces) {
        if (piece.empty()) continue;
        const bool opens = piece.front() == '"';
        const bool closes = piece.back() == '"';
        if (!in_quotes) {
            if (opens && closes) {
                // A piece that is a single quote mark both opens and closes, and gives an empty
                // token.
                tokens.push_back(piece.size() >= 2 ? piece.substr(1, piece.size() - 2) : "");
            } else if (opens) {
                accumulator = piece.substr(1);
                in_quotes = true;
            } else {
                tokens.push_back(piece);
            }
        } else if (!closes) {
            accumulator += ' ' + piece;
        } else {
            // For "My Photos" in quotes the pieces are "My and Photos": the accumulator holds My,
            // then becomes My Photos once the closing mark is cut off.
            accumulator += ' ' + piece.substr(0, piece.size() - 1);
            tokens.push_back(accumulator);
            accumulator.clear();
            in_quotes = false;
        }
    }
    for (std::string& token : tokens)
        token = std::string(Trim(token));
}

std::vector<std::string> TokensFromArguments(int argc, const char* const* argv) {
    std::vector<std::string> tokens;
    // Starts at 1 to pass over the program name; a null entry becomes an empty token.
    for (int i = 1; i < argc; ++i)
        tokens.emplace_back(Trim(argv[i] ? argv[i] : ""));
    return tokens;
}

std::string LowerAscii(std::string_view token) {
    std::string lowered(token);
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes above 127, hence the cast.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

std::string OptionErrorText(const std::string& option, const std::string& value) {
    return "Illegal Option Error:\n" + option + "\n" + value + "\n";
}

std::string UnknownOptionText(const std::string& token) {
    return "Unknown option : " + token;
}

void ShowOptionError(const OptionMessageSink& show, const std::string& option,
                     const std::string& value) {
    if (show) show(OptionErrorText(option, value));
}

}  // namespace tavio
