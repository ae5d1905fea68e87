#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/settings.h"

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

// Runs ApplyCommandLine on a text and keeps what it showed.
struct Applied {
    JobSettings settings;
    bool auto_exec = false;
    bool ok = false;
    std::vector<std::string> shown;
};

Applied Apply(const std::string& text, JobSettings start = JobSettings()) {
    Applied a;
    a.settings = start;
    a.ok = ApplyCommandLine(text, a.settings, a.auto_exec,
                            [&](const std::string& t) { a.shown.push_back(t); });
    return a;
}

TEST(ApplyCommandLine, EmptyLineChangesNothing) {
    const Applied a = Apply("");
    EXPECT_TRUE(a.ok);
    EXPECT_FALSE(a.auto_exec);
    EXPECT_EQ(a.settings, JobSettings());
    EXPECT_TRUE(a.shown.empty());
}

TEST(ApplyCommandLine, SetsEveryOptionOfTheTable) {
    const Applied a = Apply(
        "-autoexec -AUTOQUIT ON -confirm on -autodetect off -deleteorg on -makethumbnails on "
        "-rotatebyexif on -smartcopy on -addsn on -indir \"/media/card/My Photos\" "
        "-outdir /Archive/%Y/%m%d/ -outfile %Y%m%d_%o -thumbnailoutdir /T/ -thumbnailoutfile t_%o "
        "-accept jpg,tif -thumbnailwidth 160px -ow_sndigits 3 -ow_snchar - -ow_addsn "
        "-VideoOutDir /V/%Y/");
    ASSERT_TRUE(a.ok) << (a.shown.empty() ? "" : a.shown[0]);
    const JobSettings& s = a.settings;
    EXPECT_TRUE(a.auto_exec);
    EXPECT_EQ(s.b_autoquit, 1);
    EXPECT_EQ(s.b_confirm, 1);
    EXPECT_EQ(s.b_auto_detect, 0);
    EXPECT_EQ(s.b_manual_detect, 1);
    EXPECT_EQ(s.b_deleteok, 1);
    EXPECT_EQ(s.b_thumb, 1);
    EXPECT_EQ(s.b_orientation, 1);
    EXPECT_EQ(s.m_SMARTREPLACE, 1);
    EXPECT_EQ(s.m_ALWAYSSN, 1);
    EXPECT_EQ(s.indir, "/media/card/My Photos");
    EXPECT_EQ(s.outdir, "/Archive/%Y/%m%d/");
    EXPECT_EQ(s.naming, "%Y%m%d_%o");
    EXPECT_EQ(s.thumbdir, "/T/");
    EXPECT_EQ(s.thumbnaming, "t_%o");
    EXPECT_EQ(s.m_extensions, "jpg,tif");
    EXPECT_EQ(s.thumbwidth, 160);
    EXPECT_EQ(s.m_serialColumn, 3);
    EXPECT_EQ(s.m_serialChar, "-");
    EXPECT_EQ(s.b_add_serial, 1);
    EXPECT_EQ(s.b_nocopy, 0);
    EXPECT_EQ(s.b_overwrite, 0);
    EXPECT_EQ(s.video_dir, "/V/%Y/");
    EXPECT_EQ(s.b_video_dir, 1);
}

TEST(ApplyCommandLine, LaterOptionsWinAndValuesAreTakenAsGiven) {
    Applied a = Apply("-ow_addsn -ow_nocopy -autodetect on");
    EXPECT_EQ(a.settings.b_nocopy, 1);
    EXPECT_EQ(a.settings.b_add_serial, 0);
    EXPECT_EQ(a.settings.b_auto_detect, 1);
    EXPECT_EQ(a.settings.b_manual_detect, 0);
    // A value is the next token, whatever it looks like.
    a = Apply("-indir -outdir");
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.settings.indir, "-outdir");
    // An absolute path alone sets indir without lowering it.
    a = Apply("/media/CARD/DCIM/100ABCDE");
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.settings.indir, "/media/CARD/DCIM/100ABCDE");
    a = Apply("-thumbnailwidth abc -ow_sndigits 99999999999");
    EXPECT_EQ(a.settings.thumbwidth, 0);
    EXPECT_EQ(a.settings.m_serialColumn, 2147483647);
}

TEST(ApplyCommandLine, BadTokensShowTheirMessageAndStopTheAutomaticStart) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"-autoexec -confirm yes", "Illegal Option Error:\n-confirm\nyes\n"},
        {"-autoexec -AUTOQUIT", "Illegal Option Error:\n-autoquit\n\n"},
        {"-autoexec -Outdir", "Illegal Option Error:\n-outdir\n\n"},
        {"-autoexec -outdir \"/a b", "Illegal Option Error:\n-outdir\n\n"},
        {"-autoexec /autoexec x", ""},  // an absolute path: accepted as indir, then x
        {"-autoexec -Bogus", "Unknown option : -bogus"},
        {"-autoexec F:\\DCIM", "Unknown option : f:\\dcim"},
    };
    for (const Case& c : cases) {
        const Applied a = Apply(c.text);
        if (c.message[0] == 0) {
            EXPECT_FALSE(a.ok) << c.text;
            ASSERT_EQ(a.shown.size(), 1u) << c.text;
            EXPECT_EQ(a.shown[0], "Unknown option : x");
            continue;
        }
        EXPECT_FALSE(a.ok) << c.text;
        EXPECT_FALSE(a.auto_exec) << c.text;
        ASSERT_EQ(a.shown.size(), 1u) << c.text;
        EXPECT_EQ(a.shown[0], c.message) << c.text;
    }
    // Settings changed before the bad token stay changed.
    const Applied a = Apply("-deleteorg on -confirm maybe");
    EXPECT_EQ(a.settings.b_deleteok, 1);
}

TEST(CommandLineOptionTakesValue, KnowsWhichOptionsTakeTheNextToken) {
    EXPECT_TRUE(CommandLineOptionTakesValue("-OUTDIR"));
    EXPECT_TRUE(CommandLineOptionTakesValue("-confirm"));
    EXPECT_FALSE(CommandLineOptionTakesValue("-autoexec"));
    EXPECT_FALSE(CommandLineOptionTakesValue("-ow_nocopy"));
    EXPECT_FALSE(CommandLineOptionTakesValue("/media/card"));
}

}  // namespace
}  // namespace tavio
