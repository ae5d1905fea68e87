#include "naming/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavio {
namespace {

TEST(EscapedText, ControlCharactersAreShownNotSent) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;  // EscapeControlChars
        std::string plan;   // EscapePlanField
    } cases[] = {
        {"IMG_0001.JPG", "IMG_0001.JPG", "IMG_0001.JPG"},
        {"写真 1.JPG", "写真 1.JPG", "写真 1.JPG"},  // UTF-8 and blanks pass
        {"a\tb\nc\rd", "a\\tb\\nc\\rd", "a\\tb\\nc\\rd"},
        {"\x1b]0;owned\a\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"\x7f\x1f "s + '\0', "\\x7f\\x1f \\x00", "\\x7f\\x1f \\x00"},
        {"C:\\x\\n", "C:\\x\\n", "C:\\\\x\\\\n"},  // a typed backslash is doubled in the plan
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeControlChars(c.text), c.shown) << c.text;
        EXPECT_EQ(EscapePlanField(c.text), c.plan) << c.text;
    }
    // Messages keep their own line breaks; nothing else gets through.
    EXPECT_EQ(EscapeControlCharsKeepingLines("copied\n\x1b[31mred\tx\n"),
              "copied\n\\x1b[31mred\\tx\n");
}

}  // namespace
}  // namespace tavio
