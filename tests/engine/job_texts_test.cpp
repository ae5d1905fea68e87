#include "engine/job_texts.h"

#include <gtest/gtest.h>

#include "resources/resource_library.h"

namespace tavio {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;
// The program's own texts.
const TextTable& Texts() {
    return AppResources().texts;
}
const std::string kEjected = "\nメモリカードはイジェクトされましたので、安全に抜くことができます";

TEST(JobTexts, CopyStatusAndTimeLeft) {
    struct Case {
        double copied, total;
        std::int64_t elapsed;
        const char* expected;
    };
    const Case cases[] = {
        // The first file: nothing copied, no estimate.
        {0, 3 * kMiB, 0, "/c/a.JPG ->\n/o/b.JPG\nコピー済み 0.0 / 3.0 Mbytes\n経過時間 0:00:00"},
        // A quarter in 10 s: 30 s left.
        {1.5 * kMiB, 6 * kMiB, 10,
         "/c/a.JPG ->\n/o/b.JPG\nコピー済み 1.5 / 6.0 Mbytes\n経過時間 0:00:10"
         " 予想終了時刻まであと 0:00:30"},
        // 25 hours show as 1 hour.
        {6 * kMiB, 6 * kMiB, 25 * 3600 + 61,
         "/c/a.JPG ->\n/o/b.JPG\nコピー済み 6.0 / 6.0 Mbytes\n経過時間 1:01:01"
         " 予想終了時刻まであと 0:00:00"},
    };
    for (const Case& c : cases) {
        const std::int64_t left = RemainingSeconds(c.elapsed, c.copied, c.total);
        EXPECT_EQ(
            CopyStatusText(Texts(), "/c/a.JPG", "/o/b.JPG", c.copied, c.total, c.elapsed, left),
            c.expected);
    }
    // More copied than planned (a file grew): no negative estimate.
    EXPECT_EQ(RemainingSeconds(10, 8 * kMiB, 4 * kMiB), -1);
    EXPECT_EQ(SkipStatusText(Texts(), "/c/a.JPG", "/o/b.JPG"), "スキップ:\n/c/a.JPG -> /o/b.JPG");
    EXPECT_EQ(CountText(7, 70000), "   7/\n70000");
}

TEST(JobTexts, SummaryAndFinalMessage) {
    struct Case {
        JobCounters c;
        double bytes;
        std::int64_t elapsed;
        int eject;
        const char* summary;
        std::string message;
    };
    const Case cases[] = {
        {{7, 6, 5, 1, 2, 0, 0, 0},
         12.25 * kMiB,
         3723,
         -1,
         "終了しました\n正常7個 元ファイル削除6個 サムネイル5個 回転1個 エラー2個\n"
         "コピー終了 12.2 Mbytes\n時間 1:02:03",
         "終了しました(12.2 Mbytes / 1:02:03)\n"},
        {{1, 0, 0, 0, 0, 0, 2, 3},
         kMiB,
         5,
         0,
         "終了しました\n正常1個 元ファイル削除0個 サムネイル0個 回転0個 エラー0個\n"
         "コピー終了 1.0 Mbytes\n時間 0:00:05\n"
         "同名のためシリアル番号付加0個 サムネイルにシリアル番号付加2個\nスキップ3個",
         "終了しました(1.0 Mbytes / 0:00:05)\n" + kEjected},
        {{0, 0, 0, 0, 0, 0, 0, 4},
         0,
         0,
         0,
         "終了しました\n正常0個 元ファイル削除0個 サムネイル0個 回転0個 エラー0個\n"
         "コピー終了 0.0 Mbytes\n時間 0:00:00\nスキップ4個",
         "何もコピーしませんでした\n4個の同名ファイル処理をスキップしました\n" + kEjected},
        {{0, 0, 0, 0, 1, 0, 0, 0},
         0,
         0,
         0,
         "終了しました\n正常0個 元ファイル削除0個 サムネイル0個 回転0個 エラー1個\n"
         "コピー終了 0.0 Mbytes\n時間 0:00:00",
         "何もコピーしませんでした\n"},
        // Skips of files imported before have a text of their own beside the same-name skips.
        {{0, 3, 0, 0, 0, 0, 0, 5, 4},
         0,
         0,
         0,
         "終了しました\n正常0個 元ファイル削除3個 サムネイル0個 回転0個 エラー0個\n"
         "コピー終了 0.0 Mbytes\n時間 0:00:00\nスキップ5個\nスキップのうち取り込み済み4個",
         "何もコピーしませんでした\n1個の同名ファイル処理をスキップしました\n"
         "4個の取り込み済みファイルをスキップしました\n" +
             kEjected},
        // So have the files whose content an earlier file of the job holds.
        {{0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 3},
         0,
         0,
         -1,
         "終了しました\n正常0個 元ファイル削除0個 サムネイル0個 回転0個 エラー0個\n"
         "コピー終了 0.0 Mbytes\n時間 0:00:00\nスキップ4個\nスキップのうち重複3個",
         "何もコピーしませんでした\n1個の同名ファイル処理をスキップしました\n"
         "3個の重複ファイルをスキップしました\n"},
        {{2, 0, 0, 0, 0, 0, 0, 3, 1, 0, 2},
         kMiB,
         0,
         -1,
         "終了しました\n正常2個 元ファイル削除0個 サムネイル0個 回転0個 エラー0個\n"
         "コピー終了 1.0 Mbytes\n時間 0:00:00\nスキップ3個\nスキップのうち取り込み済み1個 重複2個",
         "終了しました(1.0 Mbytes / 0:00:00)\n"},
        // A file whose first copy is in place (a further one failed): the job did copy.
        {{0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         2 * kMiB,
         1,
         -1,
         "終了しました\n正常0個 元ファイル削除0個 サムネイル0個 回転0個 エラー1個\n"
         "コピー終了 2.0 Mbytes\n時間 0:00:01",
         "終了しました(2.0 Mbytes / 0:00:01)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryText(Texts(), c.c, c.bytes, c.elapsed), c.summary);
        EXPECT_EQ(FinalMessageText(Texts(), c.c, c.bytes, c.elapsed, c.eject), c.message);
    }
}

// The failures the error count does not hold get a line of their own that names their steps,
// so that "エラー0個" and the line never read as a contradiction.
TEST(JobTexts, TheFailuresTheErrorCountDoesNotHoldGetALineOfTheirOwn) {
    using S = FailureStep;
    const std::pair<std::vector<S>, std::string> cases[] = {
        {{}, ""},
        {{S::kDeletion}, "\nコピー以外の失敗: 元ファイル削除1個"},
        {{S::kThumbnail, S::kDeletion, S::kThumbnail, S::kHistory, S::kDeletion, S::kDeletion},
         "\nコピー以外の失敗: 元ファイル削除3個 サムネイル2個 取り込み履歴1個"},
        {{S::kExport, S::kRotation, S::kMissingSource, S::kVerification, S::kNotReplaced},
         "\nコピー以外の失敗: 回転1個 入力元1個 Lumex への引き渡し1個 コピーの照合1個 上書き1個"},
    };
    for (const auto& [steps, text] : cases)
        EXPECT_EQ(OtherFailuresText(Texts(), steps), text);
}

TEST(JobTexts, UncollectedFilesMostFirst) {
    EXPECT_EQ(UncollectedText(Texts(), {}), "");
    EXPECT_EQ(UncollectedText(Texts(), {{"MP4", 3}, {"CR2", 120}}), "\n未収集: CR2 120個, MP4 3個");
    EXPECT_EQ(UncollectedText(Texts(), {{"XMP", 2}, {"NEF", 2}, {"WAV", 7}}),
              "\n未収集: WAV 7個, NEF 2個, XMP 2個");
}

TEST(JobTexts, StripName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/o/2023/b.JPG", "b.JPG"}, {"b.JPG", "b.JPG"}, {"/", ""}, {"", ""}, {"/o/", ""}};
    // The name is what follows the last slash, so a trailing slash gives an empty name.
    for (const auto& [path, name] : cases)
        EXPECT_EQ(StripName(path), name) << path;
}

}  // namespace
}  // namespace tavio
