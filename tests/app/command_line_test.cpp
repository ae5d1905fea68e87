#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/path_text_rules.h"
#include "app/settings.h"
#include "support/files.h"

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
        "-VideoOutDir /V/%Y/ -sidecars xmp,wav");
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
    EXPECT_EQ(s.m_extensions_sidecar, "xmp,wav");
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
    a = Apply("-thumbnailwidth abc -ow_sndigits 9");
    EXPECT_EQ(a.settings.thumbwidth, 0);
    EXPECT_EQ(a.settings.m_serialColumn, 9);
}

// Extension lists hold extensions and a digit count is a count in its range: anything else is
// refused as a bad option before it changes a setting, and an empty sidecar list means none.
TEST(ApplyCommandLine, ExtensionListsAndTheDigitCountTakeOnlyWhatTheyCanMean) {
    const std::string kLetters = "an extension is letters and digits, without a dot (JPG,TIF)\n";
    const std::string kDigits = "a whole number from 1 to 9\n";
    const std::string huge(5000, 'J');
    const std::string long_extension(255, 'X');
    struct Case {
        std::vector<std::string> tokens;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        {{"-accept", "JPG/.."}, "Illegal Option Error:\n-accept\nJPG/..\n" + kLetters},
        {{"-accept", ".jpg"}, "Illegal Option Error:\n-accept\n.jpg\n" + kLetters},
        {{"-accept", "JPG;TIF"}, "Illegal Option Error:\n-accept\nJPG;TIF\n" + kLetters},
        {{"-accept", "*"}, "Illegal Option Error:\n-accept\n*\n" + kLetters},
        {{"-sidecars", "XMP,../x"}, "Illegal Option Error:\n-sidecars\nXMP,../x\n" + kLetters},
        {{"-accept", huge},
         "Illegal Option Error:\n-accept\n" + huge.substr(0, 64) +
             "...\nlonger than 4096 bytes (5000)\n"},
        {{"-sidecars", huge},
         "Illegal Option Error:\n-sidecars\n" + huge.substr(0, 64) +
             "...\nlonger than 4096 bytes (5000)\n"},
        {{"-accept", "JPG," + long_extension},
         "Illegal Option Error:\n-accept\nJPG," + long_extension.substr(0, 60) +
             "...\nan extension is at most 254 bytes\n"},
        {{"-sidecars"}, "Illegal Option Error:\n-sidecars\n\n"},
        {{"-ow_sndigits", "abc"}, "Illegal Option Error:\n-ow_sndigits\nabc\n" + kDigits},
        {{"-ow_sndigits", "0"}, "Illegal Option Error:\n-ow_sndigits\n0\n" + kDigits},
        {{"-ow_sndigits", "10"}, "Illegal Option Error:\n-ow_sndigits\n10\n" + kDigits},
        {{"-ow_sndigits", "-3"}, "Illegal Option Error:\n-ow_sndigits\n-3\n" + kDigits},
        {{"-ow_sndigits", "3x"}, "Illegal Option Error:\n-ow_sndigits\n3x\n" + kDigits},
        {{"-ow_sndigits", huge},
         "Illegal Option Error:\n-ow_sndigits\n" + huge.substr(0, 64) + "...\n" + kDigits},
        // What they take: letters and digits in any case, blanks and empty items as the list's
        // cleaning drops them, an extension as long as a name can carry.
        {{"-accept", "jpg, TIF,,cr2,3FR"}, ""},
        {{"-accept", "JPG," + long_extension.substr(1)}, ""},
        {{"-sidecars", "xmp"}, ""},
        {{"-ow_sndigits", "1"}, ""},
    };
    for (const Case& c : cases) {
        JobSettings s;
        CommandLineRequest request;
        request.auto_exec = true;
        std::vector<std::string> shown;
        const bool ok = ApplyCommandLine(
            c.tokens, s, request, [&](const std::string& t) { shown.push_back(t); },
            CommandLineFront::kTerminal);
        const std::string what = c.tokens[0] + " " + TextHead(c.tokens.back());
        if (c.message.empty()) {
            EXPECT_TRUE(ok) << what << (shown.empty() ? "" : shown[0]);
            EXPECT_NE(s, JobSettings()) << what;
            continue;
        }
        EXPECT_FALSE(ok) << what;
        EXPECT_FALSE(request.auto_exec) << what;
        EXPECT_EQ(shown, std::vector<std::string>{c.message}) << what;
        EXPECT_EQ(s, JobSettings()) << what << " changed the settings";
    }

    // An empty sidecar list is there and means none, in either front's tokens.
    JobSettings s;
    CommandLineRequest request;
    EXPECT_TRUE(ApplyCommandLine({"-sidecars", "", "-ow_nocopy"}, s, request, {},
                                 CommandLineFront::kTerminal));
    EXPECT_EQ(s.m_extensions_sidecar, "");
    EXPECT_EQ(s.b_nocopy, 1);
    Applied a = Apply("-sidecars \"\" -autoexec");
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(a.auto_exec);
    EXPECT_EQ(a.settings.m_extensions_sidecar, "");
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

// Folders and file patterns that would write where the user did not mean are refused as bad
// options, before anything is changed by them.
TEST(ApplyCommandLine, RefusesFoldersAndPatternsThatLeaveTheirFolder) {
    const std::string long_text = "/" + std::string(kMaxPathTextBytes, 'a');
    const std::string head = long_text.substr(0, 64) + "...";
    const std::string kDots = "no folder of the path may be \".\" or \"..\"\n";
    const std::string kSlash = "a file name pattern cannot hold \"/\"\n";
    const std::string kLong = "longer than 4096 bytes (4097)\n";
    struct Case {
        std::vector<std::string> tokens;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        {{"-outfile", "../../escape_%o"},
         "Illegal Option Error:\n-outfile\n../../escape_%o\n" + kSlash},
        {{"-thumbnailoutfile", "%Y/%o"},
         "Illegal Option Error:\n-thumbnailoutfile\n%Y/%o\n" + kSlash},
        {{"-ow_snchar", "/../"}, "Illegal Option Error:\n-ow_snchar\n/../\n" + kSlash},
        {{"-OUTDIR", "/a/../b/"}, "Illegal Option Error:\n-outdir\n/a/../b/\n" + kDots},
        {{"-outdir", "/a/,/b/./"}, "Illegal Option Error:\n-outdir\n/a/,/b/./\n" + kDots},
        {{"-videooutdir", ".."}, "Illegal Option Error:\n-videooutdir\n..\n" + kDots},
        {{"-thumbnailoutdir", "/t/.."}, "Illegal Option Error:\n-thumbnailoutdir\n/t/..\n" + kDots},
        {{"-indir", "/card/../DCIM/"}, "Illegal Option Error:\n-indir\n/card/../DCIM/\n" + kDots},
        {{"/card/./DCIM"}, "Illegal Option Error:\n-indir\n/card/./DCIM\n" + kDots},
        {{"-outdir", long_text}, "Illegal Option Error:\n-outdir\n" + head + "\n" + kLong},
        {{"-outfile", long_text.substr(1) + "b"},
         "Illegal Option Error:\n-outfile\n" + std::string(64, 'a') + "...\n" + kLong},
        // Names that only look like them, and the longest text taken.
        {{"-outdir", "/a/..b/.c/...", "-outfile", "%Y.%m..%d", "-indir", "/x,/y"}, ""},
        {{"-outdir", long_text.substr(1)}, ""},
    };
    for (const Case& c : cases) {
        JobSettings s;
        CommandLineRequest request;
        request.auto_exec = true;
        std::vector<std::string> shown;
        const bool ok = ApplyCommandLine(
            c.tokens, s, request, [&](const std::string& t) { shown.push_back(t); },
            CommandLineFront::kTerminal);
        const std::string what = c.tokens[0] + " " + TextHead(c.tokens.back());
        if (c.message.empty()) {
            EXPECT_TRUE(ok) << what << (shown.empty() ? "" : shown[0]);
            continue;
        }
        EXPECT_FALSE(ok) << what;
        EXPECT_FALSE(request.auto_exec) << what;
        EXPECT_EQ(shown, std::vector<std::string>{c.message}) << what;
        EXPECT_EQ(s, JobSettings()) << what << " changed the settings";
    }
}

// Every row of the option table is read with its value rule, at its place only.
TEST(CommandLineOptions, EveryOptionIsReadByItsValueRule) {
    using Tokens = std::vector<std::string>;
    for (const CommandLineOption& o : CommandLineOptions()) {
        const std::string name(o.name);
        const std::string upper = [&] {
            std::string u = name;
            for (char& c : u)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return u;
        }();
        auto apply = [&](const Tokens& tokens, CommandLineFront front) {
            Applied a;
            a.settings.b_nocopy = 0;
            a.settings.b_overwrite = 1;
            CommandLineRequest request;
            a.ok = ApplyCommandLine(
                tokens, a.settings, request, [&](const std::string& t) { a.shown.push_back(t); },
                front);
            a.auto_exec = request.auto_exec || request.plan_only;
            return a;
        };
        EXPECT_EQ(CommandLineOptionTakesValue(upper), o.value != OptionValue::kNone) << name;

        if (o.place == OptionPlace::kFirstArgument) {
            // tavio-cli reads these before the rest; in order they are unknown.
            const Applied a = apply({"-ow_nocopy", upper}, CommandLineFront::kTerminal);
            EXPECT_FALSE(a.ok) << name;
            EXPECT_EQ(a.shown, Tokens{UnknownOptionText(name)}) << name;
            continue;
        }
        if (o.place == OptionPlace::kTerminal) {
            const Applied a = apply({upper}, CommandLineFront::kWindow);
            EXPECT_EQ(a.shown, Tokens{UnknownOptionText(name)}) << name << " in the window";
        }
        const Applied untouched = apply({}, CommandLineFront::kTerminal);
        switch (o.value) {
            case OptionValue::kNone: {
                // The next token is an option of its own.
                const Applied a = apply({upper, "-ow_nocopy"}, CommandLineFront::kTerminal);
                EXPECT_TRUE(a.ok) << name;
                EXPECT_EQ(a.settings.b_nocopy, 1) << name;
                const Applied alone = apply({upper}, CommandLineFront::kTerminal);
                EXPECT_TRUE(alone.ok) << name;
                EXPECT_TRUE(alone.settings != untouched.settings ||
                            alone.auto_exec != untouched.auto_exec)
                    << name << " has no effect";
                break;
            }
            case OptionValue::kOnOff: {
                const Applied on = apply({upper, "ON"}, CommandLineFront::kTerminal);
                const Applied off = apply({upper, "off"}, CommandLineFront::kTerminal);
                EXPECT_TRUE(on.ok && off.ok) << name;
                EXPECT_NE(on.settings, off.settings) << name;
                for (const Tokens& bad : {Tokens{upper, "Yes"}, Tokens{upper}}) {
                    const Applied a = apply(bad, CommandLineFront::kTerminal);
                    EXPECT_FALSE(a.ok) << name;
                    EXPECT_EQ(a.shown, Tokens{OptionErrorText(name, bad.size() > 1 ? "yes" : "")})
                        << name;
                }
                break;
            }
            case OptionValue::kText:
            case OptionValue::kNumber: {
                // The value is the next token whatever it looks like (and then its rule may
                // refuse it: a list of extensions or a count holds no "-").
                const bool letters_only = o.rule == ValueRule::kExtensions ||
                                          o.rule == ValueRule::kExtensionsOrNone ||
                                          o.rule == ValueRule::kSerialDigits;
                const Applied a = apply({upper, "-ow_nocopy"}, CommandLineFront::kTerminal);
                EXPECT_EQ(a.ok, !letters_only) << name;
                EXPECT_EQ(a.settings.b_nocopy, 0) << name << " did not take its value";
                const Applied valued =
                    apply({upper, o.rule == ValueRule::kSerialDigits ? "7" : "17"},
                          CommandLineFront::kTerminal);
                EXPECT_TRUE(valued.ok) << name;
                EXPECT_NE(valued.settings, untouched.settings) << name << " has no effect";
                for (const Tokens& bad : {Tokens{upper, ""}, Tokens{upper}}) {
                    const Applied e = apply(bad, CommandLineFront::kTerminal);
                    // An empty list of sidecars is one: none.
                    if (o.rule == ValueRule::kExtensionsOrNone && bad.size() == 2) {
                        EXPECT_TRUE(e.ok) << name;
                        continue;
                    }
                    EXPECT_FALSE(e.ok) << name;
                    EXPECT_EQ(e.shown, Tokens{OptionErrorText(name, "")}) << name;
                }
                break;
            }
        }
    }
}

TEST(CommandLineOptions, AnErrorBeforeHelpIsReported) {
    JobSettings s;
    CommandLineRequest request;
    std::vector<std::string> shown;
    EXPECT_FALSE(ApplyCommandLine(
        {"-confirm", "yes", "--help"}, s, request,
        [&](const std::string& t) { shown.push_back(t); }, CommandLineFront::kTerminal));
    EXPECT_EQ(shown, std::vector<std::string>{"Illegal Option Error:\n-confirm\nyes\n"});
}

// The option lines of --help: "  NAME[, ALIAS] [VALUE]  description".
std::map<std::string, std::string> HelpHeads() {
    std::map<std::string, std::string> heads;
    std::istringstream lines(CommandLineOptionsHelp());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) != 0) continue;
        const std::string head = line.substr(2, line.find("  ", 2) - 2);
        heads[head.substr(0, head.find_first_of(", "))] = head;
    }
    return heads;
}

TEST(CommandLineOptions, HelpListsEveryOptionWithItsValue) {
    const auto heads = HelpHeads();
    EXPECT_EQ(heads.size(), CommandLineOptions().size());
    for (const CommandLineOption& o : CommandLineOptions()) {
        const auto head = heads.find(std::string(o.name));
        ASSERT_NE(head, heads.end()) << o.name;
        // An option the parser gives a value must show one, or --help teaches a command line
        // that fails; one without must show none.
        switch (o.value) {
            case OptionValue::kOnOff:
                EXPECT_EQ(o.help_value, "on|off") << o.name;
                break;
            case OptionValue::kText:
            case OptionValue::kNumber:
                EXPECT_FALSE(o.help_value.empty()) << o.name;
                break;
            case OptionValue::kNone:
                EXPECT_TRUE(o.help_value.empty()) << o.name;
                break;
        }
    }
    EXPECT_EQ(heads.at("-autoexec"), "-autoexec");
    EXPECT_EQ(heads.at("-autoquit"), "-autoquit on|off");
    EXPECT_EQ(heads.at("-confirm"), "-confirm on|off");
    EXPECT_EQ(heads.at("--help"), "--help, -h");
}

// What a hand-written file says of an option: its name and whether it takes a value.
using Described = std::map<std::string, OptionValue>;

// The options of a manual page: ".BR \-x " " on | off" (on/off), ".BI \-x " text"" (a value),
// ".B \-x" or ".BR \-x ", " \-y" (none).
Described ManualOptions(const std::string& roff) {
    Described found;
    std::istringstream lines(roff);
    bool tagged = false;
    for (std::string line; std::getline(lines, line);) {
        if (tagged && line.rfind(".B", 0) == 0 && line.find(" \\-") != std::string::npos) {
            std::istringstream words(line);
            std::string macro, name;
            words >> macro >> name;
            for (size_t at; (at = name.find("\\-")) != std::string::npos;)
                name.erase(at, 1);
            OptionValue value = OptionValue::kNone;
            if (line.find("on | off") != std::string::npos)
                value = OptionValue::kOnOff;
            else if (macro == ".BI")
                value = OptionValue::kText;
            found[name] = value;
        }
        tagged = line == ".TP";
    }
    return found;
}

// The options of the completion's word lists.
Described CompletionOptions(const std::string& script) {
    Described found;
    const std::pair<const char*, OptionValue> lists[] = {
        {"switches", OptionValue::kOnOff},
        {"folders", OptionValue::kText},
        {"values", OptionValue::kText},
        {"flags", OptionValue::kNone},
    };
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        for (const auto& [list, value] : lists) {
            for (const std::string& start :
                 {"local " + std::string(list) + "=\"", std::string(list) + "+=\""}) {
                const size_t at = line.find(start);
                if (at == std::string::npos) continue;
                const size_t from = at + start.size();
                std::istringstream words(line.substr(from, line.find('"', from) - from));
                for (std::string word; words >> word;)
                    found[word] = value;
            }
        }
    }
    return found;
}

TEST(CommandLineOptions, ManualPageAndCompletionAgreeWithTheTable) {
    const std::string packaging = std::string(TAVIO_TESTS_DIR) + "/../packaging/";
    const Described shared = ManualOptions(test::ReadTextFile(packaging + "man/options.roff"));
    const Described own = ManualOptions(test::ReadTextFile(packaging + "man/tavio-cli.1.in"));
    const Described completion =
        CompletionOptions(test::ReadTextFile(packaging + "tavio-cli.bash-completion"));
    ASSERT_FALSE(shared.empty());
    ASSERT_FALSE(completion.empty());

    Described table, tavio_cli_only;
    for (const CommandLineOption& o : CommandLineOptions()) {
        const OptionValue value = o.value == OptionValue::kNumber ? OptionValue::kText : o.value;
        (o.place == OptionPlace::kAnywhere ? table : tavio_cli_only)[std::string(o.name)] = value;
    }
    // The shared page describes what Tavio and tavio-cli both read; tavio-cli's page its own.
    EXPECT_EQ(shared, table);
    EXPECT_EQ(own, tavio_cli_only);
    Described all = table;
    all.insert(tavio_cli_only.begin(), tavio_cli_only.end());
    EXPECT_EQ(completion, all);
}

}  // namespace
}  // namespace tavio
