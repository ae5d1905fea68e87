/*
 * Feeds typed folders, lists and patterns to three normalizers that edit a string in place, and
 * compares each result with a table. The preview tests then render one fixed sample through
 * NamingPreviewText and compare the Japanese text it returns. They run in the Asia/Tokyo zone,
 * because the preview prints the shot time as local time.
 */
#include "naming/normalize.h"

#include <gtest/gtest.h>

#include <string>

#include "naming/naming_preview.h"
#include "support/naming_time.h"
#include "support/scoped_environment.h"

namespace tavio {
namespace {

struct CleanCase {
    const char* name;
    void (*clean)(std::string&);
    std::string typed;
    std::string expected;
};

TEST(NormalizeTest, CleansTypedFoldersListsAndPatterns) {
    const CleanCase cases[] = {
        {"folder trimmed and completed", NormalizeFolder, "  /photos  ", "/photos/"},
        {"folder cleaned when completed", NormalizeFolder, "/a*b?<c>|\"d", "/a_b__c___d/"},
        {"folder with its slash taken as it stands", NormalizeFolder, "/a*b/", "/a*b/"},
        {"folder keeps colon and backslash", NormalizeFolder, "/c:\\x", "/c:\\x/"},
        {"folder empty stays empty", NormalizeFolder, "", ""},
        {"folder of blanks becomes empty", NormalizeFolder, " \t ", ""},
        {"folder of a slash only", NormalizeFolder, "/", "/"},
        {"folder in Japanese", NormalizeFolder, "/写真/表", "/写真/表/"},
        {"list items completed, blanks gone", NormalizeFolderList, "/a, /b/", "/a/,/b/"},
        {"list keeps empty items in place", NormalizeFolderList, "/a,,/b", "/a/,,/b/"},
        {"list with a trailing comma", NormalizeFolderList, "/a,", "/a/,"},
        {"list empty stays empty", NormalizeFolderList, "  ", ""},
        {"list items cleaned one by one", NormalizeFolderList, "/a*,/b*/", "/a_/,/b*/"},
        {"pattern empty gets the default", NormalizePattern, "", "%y%m%d_%H%M%S"},
        {"pattern of blanks gets the default", NormalizePattern, " \t ", "%y%m%d_%H%M%S"},
        {"pattern trimmed and cleaned", NormalizePattern, " %y:%m ", "%y_%m"},
        {"pattern all unsafe characters", NormalizePattern, "a:*?<>|\"b", "a_______b"},
        {"pattern loses .JPG", NormalizePattern, "%Y%m%d.JPG", "%Y%m%d"},
        {"pattern loses .jpg of any case", NormalizePattern, "x.jPg", "x"},
        {"pattern keeps .jpeg", NormalizePattern, "%Y%m%d.jpeg", "%Y%m%d.jpeg"},
        {"pattern keeps a .jpg that is not last", NormalizePattern, "a.jpg.b", "a.jpg.b"},
        {"pattern keeps other extensions", NormalizePattern, "a.png", "a.png"},
        {"pattern keeps slashes", NormalizePattern, "%Y/%m\\%d", "%Y/%m\\%d"},
        {"pattern that is only .jpg", NormalizePattern, ".jpg", ""},
    };
    for (const CleanCase& c : cases) {
        std::string text = c.typed;
        c.clean(text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

class NamingPreviewTest : public ::testing::Test {
protected:
    test::ScopedEnvironment m_zone{"TZ", "Asia/Tokyo"};
    // Shot time, run time and counter. m_zone is declared first, so the zone is set before this
    // member is built and outlives it.
    NamingSample m_sample{test::TokyoSeconds(2023, 2, 14, 12, 34, 59),
                          test::TokyoSeconds(2024, 1, 2, 3, 4, 5), 7};
};

TEST_F(NamingPreviewTest, ShowsTheSampleFolderAndName) {
    EXPECT_EQ(NamingPreviewText(false, "/Photos/%Y%m/", "%y%m%d_%H%M%S", m_sample),
              "命名規則プレビュー:\n撮影日時が2023年02月14日12:34:59の場合\n"
              "出力ディレクトリ: [/Photos/202302/]\n出力ファイル名: [230214_123459.JPG]\n");
    // The same %o shows as DCIM in the folder and as SAMPLE00001 in the name. The typed .jpg is
    // dropped before .JPG is added, or the name would end in ".jpg.JPG".
    EXPECT_EQ(NamingPreviewText(true, "/t/%o", "%k_%l_%o.jpg", m_sample),
              "サムネイル命名規則プレビュー:\n撮影日時が2023年02月14日12:34:59の場合\n"
              "出力ディレクトリ: [/t/DCIM/]\n出力ファイル名: [Maker_Model_SAMPLE00001.JPG]\n");
}

TEST_F(NamingPreviewTest, RunTimeAndCounterCodesAndBadTime) {
    const std::string text = NamingPreviewText(false, "", "%aY%am_%c", m_sample);
    EXPECT_NE(text.find("出力ファイル名: [202401_007.JPG]"), std::string::npos) << text;
    EXPECT_NE(text.find("出力ディレクトリ: []"), std::string::npos) << text;

    NamingSample bad = m_sample;
    // Only the shot time is spoiled. Year, month and day then print as 0, the year padded with
    // blanks to four places, and the clock fields print as -1.
    bad.sample_time = -5;
    EXPECT_NE(
        NamingPreviewText(false, "/x", "y", bad).find("撮影日時が   0年00月00日-1:-1:-1の場合"),
        std::string::npos);
}

}  // namespace
}  // namespace tavio
