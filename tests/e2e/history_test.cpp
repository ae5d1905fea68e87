// tavio-cli and the import history: a job killed mid-way leaves a whole history, --history lists
// it, --verify-history finds what became of the copies, and a damaged history stops nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "cli_driver.h"
#include "history/import_history.h"
#include "support/read_only_folder.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HistoryCli : public ::testing::Test {
protected:
    void SetUp() override {
        card = world.Path("card");
        if (!MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
        dcim = card / "DCIM" / "100TAVIO";
        history = world.Path("home/.local/share/zuv/Tavio/history.sqlite");
    }
    std::vector<std::string> Args(std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"-autodetect",  "off",
                                         "-indir",       world.Folder("card/DCIM"),
                                         "-outdir",      world.Folder("out"),
                                         "-videooutdir", world.Folder("out"),
                                         "-ow_addsn"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::vector<ImportRecord> Records() const {
        ImportHistory db;
        std::string error;
        EXPECT_TRUE(db.Open(history, &error)) << error;
        std::vector<ImportRecord> records;
        EXPECT_TRUE(db.ForEach(
            [&](const ImportRecord& r) {
                records.push_back(r);
                return true;
            },
            &error))
            << error;
        return records;
    }
    // The card's files and their bytes, before a job.
    std::map<std::string, std::string> Originals() const {
        std::map<std::string, std::string> originals;
        for (const auto& name : FilesBelow(dcim))
            originals[name] = ReadTextFile(dcim / name);
        return originals;
    }
    // After a killed job: every original that is gone is in the history, and the copy recorded
    // for it is on disk with the original's very bytes. Answers how many are gone.
    int ExpectEveryDeletedOriginalRecordedAndWhole(
        const std::map<std::string, std::string>& originals) const {
        std::map<std::string, ImportRecord> recorded;
        for (const ImportRecord& r : Records())
            recorded[r.source] = r;
        int gone = 0;
        for (const auto& [name, content] : originals) {
            if (fs::exists(dcim / name)) continue;
            ++gone;
            const auto found = recorded.find((dcim / name).string());
            if (found == recorded.end()) {
                ADD_FAILURE() << name << " deleted, not recorded";
                continue;
            }
            for (const ImportTarget& t : found->second.targets)
                EXPECT_TRUE(fs::exists(t.path) && ReadTextFile(t.path) == content)
                    << name << " deleted, its copy " << t.path << " not whole";
        }
        return gone;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

    CliWorld world;
    fs::path card, dcim, history;
};

TEST_F(HistoryCli, AJobKilledMidwayLeavesEveryCompletedFileRecordedAndNoneHalfWritten) {
    const std::map<std::string, std::string> originals = Originals();
    // Files come 600 ms apart, so groups close every second's worth: the first group's originals
    // are gone before the process dies as the video's copy, the last file, is about to be synced.
    SpawnedProcess job;
    ASSERT_TRUE(world.StartHooked(
        job, Args({"-deleteorg", "on"}),
        {{"TAVIO_TEST_FILE_DELAY_MS", "600"}, {"TAVIO_TEST_KILL_AT_SYNC", "230214_133456.MOV"}}));
    const auto end = job.WaitFor(60s);
    ASSERT_TRUE(end.has_value());
    ASSERT_EQ(end->signal, SIGKILL);

    for (const ImportRecord& r : Records()) {
        ASSERT_EQ(r.targets.size(), 1u);
        EXPECT_EQ(HashFile(r.targets[0].path), r.targets[0].hash) << r.targets[0].path;
    }
    EXPECT_GE(ExpectEveryDeletedOriginalRecordedAndWhole(originals), 1);
    EXPECT_TRUE(fs::exists(dcim / "MVI_0001.MOV"));
}

TEST_F(HistoryCli, AnOriginalIsDeletedOnlyAfterItsGroupIsRecorded) {
    const std::map<std::string, std::string> originals = Originals();
    // The whole card is one group; the process dies right after the first photo's original
    // went, before the job could record anything more.
    SpawnedProcess job;
    ASSERT_TRUE(world.StartHooked(job, Args({"-deleteorg", "on"}),
                                  {{"TAVIO_TEST_KILL_AFTER_DELETE", "IMG_0001.JPG"}}));
    const auto end = job.WaitFor(60s);
    ASSERT_TRUE(end.has_value());
    ASSERT_EQ(end->signal, SIGKILL);
    ASSERT_FALSE(fs::exists(dcim / "IMG_0001.JPG"));
    EXPECT_GE(ExpectEveryDeletedOriginalRecordedAndWhole(originals), 1);
}

TEST_F(HistoryCli, ListsImportsNewestFirstAndFindsMissingAndChangedCopies) {
    const auto import = world.Run(Args());
    ASSERT_EQ(import.code, 0) << import.err;

    const auto listed = world.Run({"--history"});
    EXPECT_EQ(listed.code, 0) << listed.err;
    const std::vector<std::string> lines = Lines(listed.out);
    ASSERT_EQ(lines.size(), 7u) << listed.out;
    // import time, shooting time, size, source, label, hash, target
    const std::string newest =
        "2023-02-14 13:34:56\t" + std::to_string(fs::file_size(dcim / "MVI_0001.MOV")) + "\t" +
        (dcim / "MVI_0001.MOV").string() + "\t\t" + HashFile(dcim / "MVI_0001.MOV")->Hex() + "\t" +
        world.Path("out/230214_133456.MOV").string();
    EXPECT_EQ(lines[0].substr(lines[0].find('\t') + 1), newest);

    const auto whole = world.Run({"--verify-history"});
    EXPECT_EQ(whole.code, 0) << whole.out << whole.err;
    EXPECT_EQ(whole.out, "7 copies checked, 0 missing or changed\n");

    std::ofstream(world.Path("out/230214_123517.JPG"), std::ios::app) << 'x';
    fs::rename(world.Path("out/230214_123456.JPG"), world.Path("out/moved.JPG"));
    const auto damaged = world.Run({"--verify-history"});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(damaged.out, "changed\t" + world.Path("out/230214_123517.JPG").string() +
                               "\nmissing\t" + world.Path("out/230214_123456.JPG").string() +
                               "\n7 copies checked, 2 missing or changed\n");
}

TEST_F(HistoryCli, ADamagedHistoryIsSaidOnceCountedAndFailsTheJobThatStillCopiesEverything) {
    fs::create_directories(history.parent_path());
    std::ofstream(history) << std::string(10000, 'Z');
    const auto r = world.Run(Args({"-deleteorg", "on"}));
    // A failure line was printed: the status says so, and so does the summary, after the
    // designed counts (whose error count holds failed copies only).
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.out.find("エラー0個\nコピー終了"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nコピー以外の失敗: 取り込み履歴1個\n"), std::string::npos) << r.out;
    EXPECT_EQ(FilesBelow(world.Path("out")).size(), 7u);
    EXPECT_TRUE(fs::is_empty(dcim));
    EXPECT_EQ(Lines(r.err).size(), 2u) << r.err;  // the failure and its count
    EXPECT_NE(r.err.find("tavio-cli: import history unavailable: " + history.string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(world.Run({"--verify-history"}).code, 2);
}

TEST_F(HistoryCli, AHistoryThatCannotBeWrittenIsStillReadForSkippingListingAndVerifying) {
    ASSERT_EQ(world.Run(Args()).code, 0);
    const ReadOnlyFolder read_only(history.parent_path());
    if (!read_only.Held()) GTEST_SKIP() << "the history's folder cannot be made read-only here";

    const auto listed = world.Run({"--history"});
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(Lines(listed.out).size(), 7u) << listed.out << listed.err;
    const auto verified = world.Run({"--verify-history"});
    EXPECT_EQ(verified.code, 0) << verified.err;
    EXPECT_EQ(verified.out, "7 copies checked, 0 missing or changed\n");

    // A new photo, first in the job's order (the first photo's time, a name before it), is
    // copied; every known file is skipped; the new copy's record cannot be written either; that
    // nothing can be recorded is said once.
    std::string added = ReadTextFile(dcim / "IMG_0001.JPG");
    added.back() ^= 1;  // another file, of the same shooting time
    WriteTextFile(dcim / "IMG_0000.JPG", added);
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                              world.Folder("again"), "-skipimported", "on"});
    EXPECT_NE(r.code, 2) << r.err;
    EXPECT_EQ(FilesBelow(world.Path("again")), std::vector<std::string>{"230214_123456.JPG"})
        << r.out;
    EXPECT_EQ(ReadTextFile(world.Path("again/230214_123456.JPG")), added);
    EXPECT_EQ(Lines(r.err).size(), 2u) << r.err;  // the failure and its count
    EXPECT_NE(r.err.find(history.string() + ": the import history cannot be written"),
              std::string::npos)
        << r.err;
}

TEST_F(HistoryCli, VerifyingAHistoryThatCannotBeReadOrIsMissingFails) {
    // No history: nothing can be verified.
    auto r = world.Run({"--verify-history"});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tavio-cli: there is no import history at " + history.string() + "\n");
    // Listing it gives no line.
    r = world.Run({"--history"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");

    // A history whose folder cannot be looked into (here a file stands where a folder should).
    fs::create_directories(history.parent_path().parent_path().parent_path());
    std::ofstream(history.parent_path().parent_path()) << "not a folder";
    for (const char* command : {"--verify-history", "--history"}) {
        r = world.Run({command});
        EXPECT_EQ(r.code, 2) << command << r.out;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_EQ(r.err, "tavio-cli: the import history " + history.string() +
                             " cannot be read: Not a directory\n")
            << command;
    }
}

}  // namespace
}  // namespace tavio::test
