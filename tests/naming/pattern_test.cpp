/*
 * Checks how ExpandPattern turns % codes into text from a shot time, a run time, camera texts and
 * a counter, and how the helpers for years, weekdays, extensions and card text behave at their
 * edges. A plain code reads the shot time, and the prefix %a switches a time code to the run time.
 * Times are converted in the local zone, so PatternTest pins it to Tokyo; the NameTextTest cases
 * work on text alone and need no zone.
 */
#include "naming/pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "naming/name_text.h"
#include "platform/local_time.h"
#include "platform/user_dirs.h"
#include "support/naming_time.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using test::TokyoSeconds;

class PatternTest : public ::testing::Test {
protected:
    test::ScopedEnvironment m_zone{"TZ", "Asia/Tokyo"};
};

struct PatternCase {
    const char* name;
    std::string pattern;
    std::int64_t shot;
    std::string suffix;
    std::string expected;
};

// Nothing in a pattern is an error: an unfinished code at the end vanishes ("abc%a" gives "abc")
// and an unknown one stays as typed ("%x"). A time that cannot be converted still yields text:
// zeros for the date codes, -1 for hour, minute and second, and nothing for the weekday.
TEST_F(PatternTest, ExpandsEveryCodeAndMalformedPattern) {
    const std::int64_t shot = TokyoSeconds(2005, 3, 15, 22, 12, 2);
    const std::int64_t feb14 = TokyoSeconds(2023, 2, 14, 8, 9, 10);  // a Tuesday
    const PatternCase cases[] = {
        {"date and time with suffix", "%y%m%d_%H%M%S", shot, "JPG", "050315_221202.JPG"},
        {"no suffix adds no dot", "%y%m%d_%H%M%S", shot, "", "050315_221202"},
        {"weekdays", "%Y-%m-%d %w %W", feb14, "", "2023-02-14 Tue 火"},
        {"single digits padded", "%Y%m%d%H%M%S", TokyoSeconds(2001, 2, 3, 4, 5, 6), "",
         "20010203040506"},
        {"trailing percent dropped", "abc%", shot, "", "abc"},
        {"trailing prefix dropped", "abc%a", shot, "", "abc"},
        {"percent escape", "%%y", shot, "", "%y"},
        {"unknown code kept", "%x", shot, "", "%x"},
        {"unknown then trailing", "%q%", shot, "", "%q"},
        {"prefix before prefix", "%aa", shot, "", "%a"},
        {"texts as given", "%k_%l_%o", shot, "", "ACME_X 100_IMG_0001"},
        {"extension cases", "%e.%E", shot, "", "jpg.JPG"},
        {"counter padded", "%c", shot, "", "042"},
        {"slashes and colons pass", "a/b:%y\\", shot, "", "a/b:05\\"},
        {"multi-byte text passes", "写真%y年", shot, "", "写真05年"},
        {"multi-byte after percent", "%日", shot, "", "%日"},
        {"time before 1970", "%Y%m%d_%H%M%S_%w", -1, "", "00000000_-1-1-1_"},
        {"time failure codes", "[%y|%g|%W|%w]", -1, "", "[00|00||]"},
        {"time after 3000", "%Y%m%d_%H%M%S%W", kLatestTime + 1, "", "00000000_-1-1-1"},
        {"epoch is Tokyo morning", "%Y%m%d_%H", 0, "", "19700101_09"},
        {"last accepted second", "%Y%m%d_%H%M%S", kLatestTime, "", "30010101_085959"},
        {"empty pattern", "", shot, "JPG", ".JPG"},
    };
    const std::int64_t run = TokyoSeconds(2023, 2, 14, 8, 9, 10);
    for (const auto& c : cases) {
        // Old content must be replaced, not appended to; ExpandCode, tested further down, appends.
        std::string out = "stale";
        // After the suffix come the texts for %o, %k and %l, then the extension and the counter.
        // "Jpg" is in mixed case so that both %e and %E have something to convert.
        ExpandPattern(out, c.shot, c.pattern, run, c.suffix, "IMG_0001", "ACME", "X 100", "Jpg",
                      42);
        EXPECT_EQ(out, c.expected) << c.name << ": " << c.pattern;
    }
}

TEST_F(PatternTest, PrefixTakesRunTimeAndDropsOriginalName) {
    const std::int64_t shot = TokyoSeconds(2005, 3, 15, 22, 12, 2);
    const std::int64_t run = TokyoSeconds(2023, 2, 14, 8, 9, 10);
    std::string out;
    // The prefix moves the time codes to 2023 while the plain %Y stays at 2005. It empties %o, and
    // it makes no difference to %k.
    ExpandPattern(out, shot, "%aY%am%ad_%aH%aM%aS %Y [%ao] [%o] %ak", run, "", "IMG_0001", "ACME",
                  "M", "jpg", 1);
    EXPECT_EQ(out, "20230214_080910 2005 [] [IMG_0001] ACME");
    // A run time that cannot be converted fails alone.
    ExpandPattern(out, shot, "%aY-%Y", -5, "", "", "", "", "", 0);
    EXPECT_EQ(out, "0000-2005");
}

// Years up to 1988 count from 1925 (1988 gives 63) and later ones from 1988 (1989 gives 01). No
// further era starts in 2019, which is still 31. Two digits are the minimum width, so 2999 gives
// 1011.
TEST_F(PatternTest, EraYearThresholds) {
    const struct {
        int year;
        const char* expected;
    } cases[] = {{1971, "46"}, {1988, "63"}, {1989, "01"},
                 {2019, "31"}, {2023, "35"}, {2999, "1011"}};
    for (const auto& c : cases) {
        std::string out;
        ExpandPattern(out, TokyoSeconds(c.year, 6, 1, 12, 0, 0), "%g", 0, "", "", "", "", "", 0);
        EXPECT_EQ(out, c.expected) << c.year;
    }
    // Years before 1970 never come out of the conversion; their failure text is "00".
    std::string out;
    ExpandPattern(out, -86400 * 365, "%g", 0, "", "", "", "", "", 0);
    EXPECT_EQ(out, "00");
}

// The width of three includes the minus sign, so -5 becomes "-05". Longer numbers are never cut,
// down to INT32_MIN with its eleven characters.
TEST_F(PatternTest, CounterWidthAndSign) {
    const struct {
        std::int32_t counter;
        const char* expected;
    } cases[] = {{0, "000"},     {7, "007"},  {999, "999"},
                 {1234, "1234"}, {-5, "-05"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        std::string out;
        ExpandPattern(out, 0, "%c", 0, "", "", "", "", "", c.counter);
        EXPECT_EQ(out, c.expected) << c.counter;
    }
}

TEST_F(PatternTest, PicturesFolderWithoutTrailingSlash) {
    test::TempFolder home;
    std::filesystem::create_directories(home / ".config");
    // The configured folder ends in a slash, which %p has to drop. The temporary stream closes at
    // the end of this statement, so the file is complete before the pattern is expanded.
    std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder/\"\n";
    test::ScopedEnvironment homeVariable("HOME", home.path().string());
    test::ScopedEnvironment config("XDG_CONFIG_HOME", home / ".config");
    std::string out;
    ExpandPattern(out, 0, "%p|%ap", 0, "", "", "", "", "", 0);
    // "/" binds tighter than "+", so this joins two full paths around the "|".
    EXPECT_EQ(out, home / "Bilder|" + home / "Bilder");
}

TEST_F(PatternTest, OutputMayAliasAnInput) {
    std::string text = "%o_%y";
    // One string serves as output, pattern, suffix and original name, so writing the output early
    // would destroy the inputs. The inserted "%o_%y" is not expanded again: the result is the
    // name, "_70" for 1970, a dot and the suffix.
    ExpandPattern(text, 0, text, 0, text, text, "", "", "", 0);
    EXPECT_EQ(text, "%o_%y_70.%o_%y");
}

TEST_F(PatternTest, ExpandCodeAppends) {
    std::string out = "x";
    ExpandCode('Y', out, TokyoSeconds(2005, 3, 15, 0, 0, 0), "", "", "", "", 0);
    ExpandCode('o', out, 0, "name", "", "", "", 0);
    ExpandCode('H', out, -1, "", "", "", "", 0);
    EXPECT_EQ(out, "x2005name-1");
}

TEST_F(PatternTest, YearAndWeekdayOfTime) {
    EXPECT_EQ(YearOf(TokyoSeconds(2005, 3, 15, 22, 12, 2)), 2005);
    // 2004-12-31 20:00 UTC is already New Year's Day in Tokyo.
    EXPECT_EQ(YearOf(TokyoSeconds(2005, 1, 1, 5, 0, 0)), 2005);
    // Zero is the failure value of both YearOf and WeekdayIndex, which is why weekdays count from
    // 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(YearOf(-1), 0);
    EXPECT_EQ(YearOf(kLatestTime + 1), 0);
    EXPECT_EQ(WeekdayIndex(TokyoSeconds(2023, 2, 12, 0, 0, 0)), 1);     // Sunday
    EXPECT_EQ(WeekdayIndex(TokyoSeconds(2023, 2, 14, 23, 59, 59)), 3);  // Tuesday
    EXPECT_EQ(WeekdayIndex(TokyoSeconds(2023, 2, 18, 12, 0, 0)), 7);    // Saturday
    EXPECT_EQ(WeekdayIndex(-1), 0);
}

// The extension is whatever follows the last dot, even when that dot comes first: ".hidden" gives
// "hidden", where std::filesystem would report no extension.
TEST(NameTextTest, GetExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"IMG_0001.JPG", "JPG"}, {"archive.tar.gz", "gz"}, {"README", ""},
        {"trailing.", ""},       {".hidden", "hidden"},    {"", ""},
        {"写真.jpeg", "jpeg"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(GetExtension(name), expected) << name;
}

// 0 means upper case and 1 lower case; other values, negative ones included, leave the text alone.
TEST(NameTextTest, ConvertExtensionCase) {
    EXPECT_EQ(ConvertExtensionCase("Jpg", 0), "JPG");
    EXPECT_EQ(ConvertExtensionCase("Jpg", 1), "jpg");
    EXPECT_EQ(ConvertExtensionCase("Jpg", 2), "Jpg");
    EXPECT_EQ(ConvertExtensionCase("Jpg", -1), "Jpg");
    EXPECT_EQ(ConvertExtensionCase("mp4", 0), "MP4");
    EXPECT_EQ(ConvertExtensionCase("写真Ab", 1), "写真ab");  // multi-byte text untouched
}

// Here the characters are removed, slashes and backslashes too, whereas NormalizePattern puts "_"
// in their place and keeps both kinds of slash.
TEST(NameTextTest, StripUnsafeChars) {
    const std::pair<std::string, std::string> cases[] = {
        {"Acme/X:5D", "AcmeX5D"},         {"a<b>|c", "abc"}, {"\\/:*?<>|\"", ""},
        {"Canon EOS 5D", "Canon EOS 5D"}, {"", ""},          {"キヤノン?", "キヤノン"},
    };
    // Binding by value copies the pair, so the text can be edited in place although the table is
    // const.
    for (auto [text, expected] : cases) {
        const std::string original = text;
        StripUnsafeChars(text);
        EXPECT_EQ(text, expected) << original;
    }
}

// A part between slashes that is exactly "." or ".." becomes a single "_", so card text cannot
// climb out of its folder; "..." and ".hidden" are ordinary names. Each control byte becomes one
// "_" as well.
TEST(NameTextTest, SanitizeCardTextKeepsCardsInsideTheTree) {
    const std::pair<std::string, std::string> cases[] = {
        {"..", "_"},
        {".", "_"},
        {"../..", "_/_"},
        {"a/../b", "a/_/b"},
        {"/..", "/_"},
        {"...", "..."},  // an ordinary name
        {".hidden", ".hidden"},
        {"EOS 5D Mark II", "EOS 5D Mark II"},
        {"Line\\nbreak", "Line\\nbreak"},  // a backslash and n, not a line break
        {"a\tb\nc\x1b[31md\x7f\x01\x1f", "a_b_c_[31md___"},
        {"\x80\xff", "\x80\xff"},  // bytes above 0x7F are not control characters here
        {"\n..", "_.."},           // no longer a name part of its own
        {"カメラ", "カメラ"},
        {"", ""},
    };
    for (auto [text, expected] : cases) {
        const std::string original = text;
        SanitizeCardText(text);
        EXPECT_EQ(text, expected) << original;
    }
}

}  // namespace
}  // namespace tavio
