#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tavio {
namespace {

struct TokenCase {
    const char* name;
    const char* text;
    std::vector<std::string> tokens;
};

TEST(TokenizeCommandLine, CutsAtBlanksAndJoinsQuotedPieces) {
    const TokenCase cases[] = {
        {"empty", "", {}},
        {"blanks only", "   ", {}},
        {"plain", "-autoexec -autoquit on", {"-autoexec", "-autoquit", "on"}},
        {"runs of blanks", "  -a   b ", {"-a", "b"}},
        {"quoted single piece", "\"abc\" d", {"abc", "d"}},
        {"quoted with blanks",
         "-indir \"/My Photos/Import\" x",
         {"-indir", "/My Photos/Import", "x"}},
        {"run of blanks inside quotes becomes one", "\"a  b\"", {"a b"}},
        {"lone quote gives an empty token", "\" x", {"", "x"}},
        {"quote inside a piece has no meaning", "a\"b c", {"a\"b", "c"}},
        {"open quote at the end is dropped", "-outdir \"E:/Archive x", {"-outdir"}},
        {"three pieces in quotes", "\"a b c\"", {"a b c"}},
        {"tabs are trimmed from tokens", "\tx\t y", {"x", "y"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> tokens = {"left over"};
        TokenizeCommandLine(c.text, tokens);
        EXPECT_EQ(tokens, c.tokens) << c.name;
    }
}

TEST(TokensFromArguments, KeepsEachArgumentWhole) {
    const char* argv[] = {"tavio-cli", "-indir", " /media/card/My Photos ", ""};
    EXPECT_EQ(TokensFromArguments(4, argv),
              (std::vector<std::string>{"-indir", "/media/card/My Photos", ""}));
}

TEST(OptionMessages, MatchTheTexts) {
    EXPECT_EQ(OptionErrorText("-confirm", "yes"), "Illegal Option Error:\n-confirm\nyes\n");
    EXPECT_EQ(OptionErrorText("-outdir", ""), "Illegal Option Error:\n-outdir\n\n");
    EXPECT_EQ(UnknownOptionText("/autoexec"), "Unknown option : /autoexec");
    std::string shown;
    ShowOptionError([&](const std::string& t) { shown = t; }, "-a", "b");
    EXPECT_EQ(shown, "Illegal Option Error:\n-a\nb\n");
}

}  // namespace
}  // namespace tavio
