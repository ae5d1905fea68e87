#include "app/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/files.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

TEST(IniFile, IntegersAreReadFromLeadingDigitsModulo32Bits) {
    struct Case {
        const char* text;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"42", 42},
        {"  42 ", 42},
        {"42abc", 42},
        {"0x10", 0},
        {"+7", 7},
        {"-1", 0xFFFFFFFFu},
        {"-2147483648", 0x80000000u},
        {"3000000000", 3000000000u},
        {"4294967296", 0},  // wraps as the Windows reader does
        {"--5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIniUInt32(c.text), c.expected) << c.text;

    // What we write reads back: signed values, and a time's low 32 bits written signed.
    for (std::int32_t v : {0, 1, -1, 128, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(ParseIniInt(FormatIniInt(v)), v);
    }
    EXPECT_EQ(ParseIniUInt32(FormatIniInt(static_cast<std::int32_t>(3000000000u))), 3000000000u);
}

TEST(IniFile, SetReplacesInPlaceAppendsToSectionOrAddsSection) {
    struct Case {
        const char* name;
        std::string before;
        std::string value;
        std::string after;
    };
    const Case cases[] = {
        {"empty file", "", "x", "[ProgramData]\nnaming=x\n"},
        {"replaced in place", "[ProgramData]\na=1\nnaming=old\nb=2\n", "x",
         "[ProgramData]\na=1\nnaming=x\nb=2\n"},
        {"names ignore case", "[programdata]\nNAMING = old\n", "x", "[programdata]\nnaming=x\n"},
        {"appended at the end of its section",
         "[ProgramData]\na=1\n\n[ProgramData2]\nbMiniSize=1\n", "x",
         "[ProgramData]\na=1\nnaming=x\n\n[ProgramData2]\nbMiniSize=1\n"},
        {"missing section appended", "[Other]\nnaming=keep\n", "x",
         "[Other]\nnaming=keep\n[ProgramData]\nnaming=x\n"},
        {"no final line break", "[ProgramData]\na=1", "x", "[ProgramData]\na=1\nnaming=x\n"},
        {"windows line ends kept", "[ProgramData]\r\na=1\r\n", "x",
         "[ProgramData]\r\na=1\r\nnaming=x\r\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[ProgramData]\nnaming=old\n", "x",
         "\xEF\xBB\xBF[ProgramData]\nnaming=x\n"},
        {"comments kept", "; c\n[ProgramData]\n;naming=no\nnaming=old\n", "x",
         "; c\n[ProgramData]\n;naming=no\nnaming=x\n"},
        {"first of duplicates written", "[ProgramData]\nnaming=1\nnaming=2\n", "x",
         "[ProgramData]\nnaming=x\nnaming=2\n"},
        {"line breaks cannot inject keys", "", "a\r\nb=c", "[ProgramData]\nnaming=ab=c\n"},
        {"japanese value", "", "写真_%Y", "[ProgramData]\nnaming=写真_%Y\n"},
    };
    for (const auto& c : cases) {
        IniDocument doc = IniDocument::Parse(c.before);
        doc.Set("ProgramData", "naming", c.value);
        EXPECT_EQ(doc.Text(), c.after) << c.name;
    }
}

TEST(IniFile, GetFindsTrimmedValuesOfTheRightSection) {
    const IniDocument doc = IniDocument::Parse(
        "\xEF\xBB\xBF[ProgramData]\r\n"
        "  naming =  %y%m%d \r\n"
        "empty=\r\n"
        "naming=second\r\n"
        "no equals sign\r\n"
        "[ProgramData2]\r\n"
        "bMiniSize=1\r\n");
    EXPECT_EQ(doc.Get("ProgramData", "naming"), "%y%m%d");
    EXPECT_EQ(doc.Get("PROGRAMDATA", "NAMING"), "%y%m%d");
    EXPECT_EQ(doc.Get("ProgramData", "empty"), "");
    EXPECT_EQ(doc.Get("ProgramData", "bMiniSize"), std::nullopt);
    EXPECT_EQ(doc.Get("ProgramData2", "bMiniSize"), "1");
    EXPECT_EQ(doc.Get("Missing", "naming"), std::nullopt);
    EXPECT_EQ(doc.Get("ProgramData", "no equals sign"), std::nullopt);
}

// A settings file of thousands of lines, its known keys at the end of their section and again
// in a second copy of the section: read once, the first occurrences in the first copy count,
// and a written key keeps every other line and lookup as it was.
TEST(IniFile, LongFilesReadTheFirstOccurrenceOfEachKey) {
    const auto text =
        ReadIniText(std::string(TAVIO_TESTS_DIR) + "/app/ini_regressions/many_lines.ini");
    ASSERT_TRUE(text);
    IniDocument doc = IniDocument::Parse(*text);
    const auto expect_read = [&](const IniDocument& d) {
        EXPECT_EQ(d.Get("ProgramData", "naming"), "%y%m%d_%H%M%S_first");
        EXPECT_EQ(d.Get("ProgramData", "m_extensions"), "JPG,CR2");
        EXPECT_EQ(d.Get("programdata", "unknown_key_4999"), "value 4999");
        EXPECT_EQ(d.Get("ProgramData", "late_1"), std::nullopt);  // only in the second copy
        EXPECT_EQ(d.Get("ProgramData2", "bMiniSize"), "1");
        EXPECT_EQ(d.Get("ProgramData2", "naming"), std::nullopt);
    };
    expect_read(doc);
    doc.Set("ProgramData2", "added", "x");  // inserted before the later lines
    doc.Set("ProgramData", "m_extensions", "JPG");
    expect_read(IniDocument::Parse(*text));
    EXPECT_EQ(doc.Get("ProgramData2", "added"), "x");
    EXPECT_EQ(doc.Get("ProgramData", "m_extensions"), "JPG");
    EXPECT_EQ(doc.Get("ProgramData", "naming"), "%y%m%d_%H%M%S_first");
    EXPECT_EQ(doc.Get("ProgramData2", "bMiniSize"), "1");
    const IniDocument again = IniDocument::Parse(doc.Text());
    EXPECT_EQ(again.Get("ProgramData2", "added"), "x");
    EXPECT_EQ(again.Get("ProgramData", "late_1"), std::nullopt);
    EXPECT_EQ(again.Text(), doc.Text());
    const std::string written = doc.Text();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 6001);
}

TEST(IniFile, WriteValuesCreatesConvertsAndRefusesUnreadableFiles) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    ASSERT_TRUE(WriteIniValues(path, "ProgramData", {{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(test::ReadTextFile(path), "[ProgramData]\na=1\nb=2\n");

    // A file from Windows in code page 932 is read as such and written back as UTF-8.
    std::ofstream(path, std::ios::binary) << "[ProgramData]\r\noutdir=D:\\\x8E\xCA\x90\x5E\\\r\n";
    EXPECT_EQ(ReadIniText(path), "[ProgramData]\r\noutdir=D:\\写真\\\r\n");
    ASSERT_TRUE(WriteIniValues(path, "ProgramData", {{"a", "1"}}));
    EXPECT_EQ(test::ReadTextFile(path), "[ProgramData]\r\noutdir=D:\\写真\\\r\na=1\r\n");

    // Something that is not a readable file is never replaced.
    std::filesystem::create_directories(tmp / "dir.ini");
    EXPECT_FALSE(WriteIniValues(tmp / "dir.ini", "ProgramData", {{"a", "1"}}));
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "dir.ini"));
    EXPECT_FALSE(WriteIniValues(tmp / "missing/Tavio.ini", "ProgramData", {{"a", "1"}}));
    EXPECT_EQ(ReadIniText(tmp / "none.ini"), std::nullopt);
}

}  // namespace
}  // namespace tavio
