#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace tavio {
namespace {

TEST(TextEncoding, RecognisesWellFormedUtf8Only) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"写真 ① ～", true},
        {"\xF0\x9F\x93\xB7", true},   // U+1F4F7 camera
        {"\x8E\xCA\x90\x5E", false},  // "写真" in code page 932
        {"\xC3", false},              // cut short
        {"\xC0\xAF", false},          // overlong "/"
        {"\xE0\x80\xAF", false},      // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\x80", false},              // lone continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(TextEncoding, DecodesCodePage932IncludingMicrosoftCharacters) {
    struct Case {
        std::string cp932;
        std::optional<std::string> utf8;
    };
    const Case cases[] = {
        {"outdir=C:\\x", "outdir=C:\\x"},
        {"\x8E\xCA\x90\x5E", "写真"},
        {"\x87\x40", "①"},           // NEC special row
        {"\x81\x60", "～"},          // U+FF5E, not the Shift_JIS wave dash
        {"\x83\x5C\\", "ソ\\"},      // trail byte 0x5C is not a "\"
        {"\xEE\xE0", "髙"},          // IBM extension
        {"\x8E", std::nullopt},      // lead byte without its trail byte
        {"\x81\x20", std::nullopt},  // invalid trail byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.cp932;
}

TEST(TextEncoding, KeepsUtf8DecodesCp932OtherwiseKeepsBytes) {
    EXPECT_EQ(ToUtf8FromUtf8OrCp932("写真"), "写真");
    EXPECT_EQ(ToUtf8FromUtf8OrCp932("\x8E\xCA\x90\x5E"), "写真");
    EXPECT_EQ(ToUtf8FromUtf8OrCp932("a\x8E"), "a\x8E");
}

}  // namespace
}  // namespace tavio
