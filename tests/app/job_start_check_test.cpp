#include "app/job_start_check.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "support/scoped_environment.h"

namespace tavio {
namespace {

JobSettings Absolute() {
    JobSettings s;
    s.indir = "/card/DCIM/,";
    s.outdir = "/photos/%Y%m/,%p/copy/";
    s.video_dir = "/videos/";
    s.thumbdir = "/thumbs/";
    return s;
}

TEST(JobStartProblem, NamesTheFirstFolderThatIsNotAbsoluteAndPatternsThatLeaveTheFolder) {
    const test::ScopedEnvironment home("HOME", "/home/u");
    struct Case {
        const char* name;
        void (*change)(JobSettings&);
        bool manual_sources;
        std::string message;  // empty: the job may start
    };
    const Case cases[] = {
        {"absolute folders", [](JobSettings&) {}, true, ""},
        {"a Windows output folder",
         [](JobSettings& s) { s.outdir = "/photos/,C:\\Photos\\%Y%m\\/"; }, true,
         "出力ディレクトリは / で始まる絶対パスで指定してください: [C:\\Photos\\%Y%m\\/]\n"},
        {"an empty output folder (the current one)", [](JobSettings& s) { s.outdir = "/a/,"; },
         true, "出力ディレクトリは / で始まる絶対パスで指定してください: []\n"},
        {"no output folder", [](JobSettings& s) { s.outdir = ""; }, true,
         "出力ディレクトリは / で始まる絶対パスで指定してください: []\n"},
        {"a relative source folder", [](JobSettings& s) { s.indir = "card/"; }, true,
         "入力元ディレクトリは / で始まる絶対パスで指定してください: [card/]\n"},
        {"source folders unused: detected cards",
         [](JobSettings& s) {
             s.indir = "card/";
             s.b_manual_detect = 0;
         },
         true, ""},
        {"source folders unused: dropped files", [](JobSettings& s) { s.indir = "card/"; }, false,
         ""},
        {"a relative video folder", [](JobSettings& s) { s.video_dir = "%Y/"; }, true,
         "動画出力ディレクトリは / で始まる絶対パスで指定してください: [%Y/]\n"},
        {"the video folder unused",
         [](JobSettings& s) {
             s.video_dir = "%Y/";
             s.b_video_dir = 0;
         },
         true, ""},
        {"a relative thumbnail folder", [](JobSettings& s) { s.thumbdir = "thumbs/"; }, true,
         "サムネイル出力ディレクトリは / で始まる絶対パスで指定してください: [thumbs/]\n"},
        {"thumbnails off",
         [](JobSettings& s) {
             s.thumbdir = "thumbs/";
             s.b_thumb = 0;
         },
         true, ""},
        // Folders climbing out of where they point, as Tavio.ini may hold them.
        {"a thumbnail folder climbing out",
         [](JobSettings& s) { s.thumbdir = "/photos/%Y/../../etc/"; }, true,
         "サムネイル出力ディレクトリに \".\" や \"..\" は使えません: [/photos/%Y/../../etc/]\n"},
        {"an output folder with a \".\" part", [](JobSettings& s) { s.outdir = "/a/,/b/./c/"; },
         true, "出力ディレクトリに \".\" や \"..\" は使えません: [/a/,/b/./c/]\n"},
        {"a video folder climbing out", [](JobSettings& s) { s.video_dir = "/v/../"; }, true,
         "動画出力ディレクトリに \".\" や \"..\" は使えません: [/v/../]\n"},
        {"a source folder climbing out", [](JobSettings& s) { s.indir = "/card/../"; }, true,
         "入力元ディレクトリに \".\" や \"..\" は使えません: [/card/../]\n"},
        {"names with dots are no dot parts",
         [](JobSettings& s) { s.thumbdir = "/photos/..thumbs/a..b/.x/"; }, true, ""},
        {"an unused thumbnail folder climbing out",
         [](JobSettings& s) {
             s.thumbdir = "/t/../";
             s.b_thumb = 0;
         },
         true, ""},
        {"a file pattern climbing out", [](JobSettings& s) { s.naming = "../../escape_%o"; }, true,
         "出力ファイル名の命名規則に \".\" や \"..\" は使えません: [../../escape_%o]\n"},
        {"a file pattern into subfolders", [](JobSettings& s) { s.naming = "%Y/%m/%o"; }, true, ""},
        {"a thumbnail pattern climbing out", [](JobSettings& s) { s.thumbnaming = "a/../../b"; },
         true, "サムネイルファイル名の命名規則に \".\" や \"..\" は使えません: [a/../../b]\n"},
        {"a serial-number separator with a slash", [](JobSettings& s) { s.m_serialChar = "/../"; },
         true, "シリアル番号の前に付ける文字に / は使えません: [/../]\n"},
    };
    for (const Case& c : cases) {
        JobSettings s = Absolute();
        s.b_manual_detect = 1;
        s.b_video_dir = 1;
        s.b_thumb = 1;
        c.change(s);
        EXPECT_EQ(JobStartProblem(s, c.manual_sources), c.message) << c.name;
    }
}

}  // namespace
}  // namespace tavio
