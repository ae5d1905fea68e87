#include "resources/format_text.h"

#include <gtest/gtest.h>

namespace tavio {
namespace {

using I = std::int64_t;

TEST(FormatText, FillsTheConversionsOfTheMessageTexts) {
    EXPECT_EQ(FormatText("%4d/\n%4d", {I{3}, I{12}}), "   3/\n  12");
    EXPECT_EQ(FormatText("経過時間 %d:%02d:%02d", {I{1}, I{2}, I{3}}), "経過時間 1:02:03");
    EXPECT_EQ(FormatText("コピー済み %3.1lf / %3.1lf Mbytes", {0.0, 1234.56}),
              "コピー済み 0.0 / 1234.6 Mbytes");
    EXPECT_EQ(FormatText("%s ->\n%s", {std::string("a"), std::string("b")}), "a ->\nb");
    EXPECT_EQ(FormatText("%c ドライブ %c", {I{'E'}, I{'E'}}), "E ドライブ E");
    EXPECT_EQ(FormatText("%1.0lf%%", {50.0}), "50%");
    EXPECT_EQ(FormatText("%02d", {I{-5}}), "-5");
}

TEST(FormatText, NeverReadsBeyondOrAcrossItsValues) {
    // A replaced text with more or other conversions than the caller gives stays harmless.
    EXPECT_EQ(FormatText("%s %d %s", {I{7}}), "  ");
    EXPECT_EQ(FormatText("%n%p%x", {}), "%n%p%x");
    EXPECT_EQ(FormatText("trailing %", {}), "trailing %");
    // Widths stop at four digits: a longer one is no conversion and stays as it stands.
    EXPECT_EQ(FormatText("%99999999999d", {I{1}}), "%99999999999d");
    EXPECT_EQ(FormatText("%1000d", {I{1}}), std::string(999, ' ') + "1");
}

}  // namespace
}  // namespace tavio
