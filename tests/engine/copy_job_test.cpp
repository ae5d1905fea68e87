#include "engine/copy_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/settings.h"
#include "resources/resource_library.h"
#include "support/fake_time.h"
#include "support/job_card.h"
#include "support/job_recorder.h"
#include "support/sample_card_job.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::JobRecorder;
using test::ReadTextFile;
using test::TempFolder;

const std::string& T(int id) {
    return ResourceString(id);
}

// A card with six photos and a video in a temporary folder, and a job in manual mode that
// copies it below "out/".
class CopyJobTest : public ::testing::Test {
protected:
    // A skip here ends the test before its body, so the bodies may rely on the card being there.
    // The context is given pointers to cancel and recorder, while settings is handed over at each
    // Run, so a test may still change it.
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        card = temp.path() / "card";
        if (!test::MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
        dcim = card / "DCIM" / "100TAVIO";
        settings.b_auto_detect = 0;
        settings.b_manual_detect = 1;
        settings.indir = temp.Folder("card/DCIM");
        // Folder ends in a slash, so a pattern can be added directly: the card's February 2023
        // pictures land in out/202302/, the place Out looks in.
        settings.outdir = temp.Folder("out") + "%Y%m/";
        settings.video_dir = temp.Folder("videos") + "%Y%m/";
        settings.b_video_dir = 1;
        settings.thumbdir = temp.Folder("thumbs");
        settings.b_eject = 0;
        settings.m_glPicture = 1;
        context.cancel = &cancel;
        context.confirm_answer = &recorder.answer;
        context.observer = &recorder;
        context.program_folder = std::string(TAVIO_BINARY_DIR) + "/bin/";  // the real jpgrotw
        context.wants_scene_pictures = true;
    }

    JobOutcome Run() { return CopyJobThread(settings, context); }
    fs::path Out(const std::string& name) const { return temp.path() / "out" / "202302" / name; }

    TempFolder temp;
    fs::path card, dcim;
    JobSettings settings;
    std::atomic<bool> cancel{false};
    JobRecorder recorder;
    JobContext context;
};

TEST_F(CopyJobTest, CopiesEveryFileUnderItsDateNameAndReportsInOrder) {
    settings.b_add_serial = 1;
    settings.b_nocopy = 0;
    const JobOutcome outcome = Run();

    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.counters.copied_count, 7u);
    EXPECT_EQ(outcome.counters.serial_count, 1u);
    EXPECT_EQ(outcome.counters.error_count, 0u);
    EXPECT_EQ(ReadTextFile(Out("230214_123456.JPG")), ReadTextFile(dcim / "IMG_0001.JPG"));
    // Two shots in one second: the later name (by file name) gets the serial number.
    EXPECT_EQ(ReadTextFile(Out("230214_123503.JPG")), ReadTextFile(dcim / "IMG_0002.JPG"));
    EXPECT_EQ(ReadTextFile(Out("230214_123503_01.JPG")), ReadTextFile(dcim / "IMG_0003.JPG"));
    EXPECT_TRUE(fs::exists(temp.path() / "videos" / "202302" / "230214_133456.MOV"));
    EXPECT_TRUE(fs::exists(dcim / "IMG_0001.JPG"));  // originals stay without b_deleteok
    // The copy carries the source's time.
    EXPECT_EQ(fs::last_write_time(Out("230214_123456.JPG")),
              fs::last_write_time(dcim / "IMG_0001.JPG"));

    // The stages in order: preparation, collection, naming, copying, summary, message.
    const int prepared = recorder.Find("status: " + T(111));
    const int collected = recorder.Find("status: " + T(109), true);
    const int naming = recorder.Find("status: " + T(112));
    const int first_file = recorder.Find("file 0/7");
    const int summary = recorder.Find("status: " + T(117).substr(0, 12), true);
    const int message = recorder.Find("message information: ", true);
    // Each index must be greater than the one before and the first at least 0, so a stage that was
    // not found, at -1, fails the check too.
    EXPECT_TRUE(prepared >= 0 && prepared < collected && collected < naming &&
                naming < first_file && first_file < summary && summary < message)
        << prepared << " " << collected << " " << naming << " " << first_file << " " << summary
        << " " << message;
    EXPECT_EQ(recorder.Lines().front(), "remaining 0");
    EXPECT_NE(recorder.Find("count:    7/\n   7"), -1);
    EXPECT_NE(recorder.Find("caption FINISHED"), -1);
    const auto lines = recorder.Lines();
    EXPECT_EQ(lines.back(), "end strip");
    EXPECT_NE(lines[message].find("終了しました("), std::string::npos);

    // The summary: counts, serial numbers.
    const std::string status = lines[summary];
    EXPECT_NE(status.find("正常7個 元ファイル削除0個 サムネイル0個 回転0個 エラー0個"),
              std::string::npos)
        << status;
    EXPECT_NE(status.find("同名のためシリアル番号付加1個 サムネイルにシリアル番号付加0個"),
              std::string::npos);
    // Dropping the 8 characters of "status: " leaves the text that the job also returns as its
    // summary.
    EXPECT_EQ(outcome.summary, status.substr(8));

    // Strip: one picture per JPEG, a file entry for the video; flying pictures 128 x 128.
    EXPECT_EQ(recorder.With("strip picture").size(), 6u);
    EXPECT_EQ(recorder.With("strip file 230214_133456.MOV h48").size(), 1u);
    EXPECT_EQ(recorder.With("scene picture 128x128").size(), 6u);
    EXPECT_EQ(recorder.strip.front().picture.width, 64);
    EXPECT_EQ(recorder.strip.front().height, 48);  // 256 x 192 at the strip's 64 pixels
    // The first file shows no time left; the copy status names source and target.
    const auto statuses = recorder.With("status: " + dcim.string() + "/IMG_0001.JPG ->");
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].find("予想終了時刻"), std::string::npos);
}

// The remaining-files counter shows, as each file's copy starts, the files not yet done (this
// one included), and 0 when the loop has ended: it counts down during the copy loop.
TEST_F(CopyJobTest, TheRemainingCounterCountsDownAsEachFileStarts) {
    settings.b_add_serial = 1;
    settings.b_nocopy = 0;
    Run();
    const std::vector<std::string> lines = recorder.Lines();
    std::vector<std::string> shown;  // the counter as each file started
    std::string last;
    for (const std::string& line : lines) {
        if (line.starts_with("remaining ")) last = line;
        if (line.starts_with("file ")) shown.push_back(last);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"remaining 7", "remaining 6", "remaining 5", "remaining 4",
                                        "remaining 3", "remaining 2", "remaining 1"}));
    EXPECT_EQ(last, "remaining 0");
}

TEST_F(CopyJobTest, TheLampsAreThoseOfTheDriveLettersTheJobWasGiven) {
    // The card as removable volume E, then on no removable volume (a fixed disk's C).
    struct Case {
        std::vector<LetteredVolume> volumes;
        std::string lamp;
    };
    LetteredVolume e;
    e.letter = 'E';
    e.volume.mount_point = card.string();
    for (const Case& c : {Case{{e}, "lamp 4="}, Case{{}, "lamp 2="}}) {
        SCOPED_TRACE(c.lamp);
        fs::remove_all(temp.path() / "out");
        JobRecorder lit;
        context.observer = &lit;
        context.volumes = c.volumes;
        Run();
        const std::vector<std::string> lamps = lit.With("lamp ");
        ASSERT_FALSE(lamps.empty());
        for (const std::string& line : lamps)
            EXPECT_TRUE(line.starts_with(c.lamp)) << line;
        EXPECT_EQ(lamps.back(), c.lamp + "1");
    }
}

TEST_F(CopyJobTest, EachClashModeDecidesTheSecondShotOfASecond) {
    struct Mode {
        const char* name;
        int add_serial, nocopy, smart;
        unsigned copied, skipped, replaced;
        const char* at_plain_name;  // which original the plain name holds afterwards
    };
    // Overwrite mode: the first shot's copy is replaced by the second's, and counted so.
    const Mode modes[] = {
        {"do not copy", 0, 1, 0, 6, 1, 0, "IMG_0002.JPG"},
        {"overwrite", 0, 0, 0, 6, 0, 1, "IMG_0003.JPG"},
        {"serial", 1, 0, 0, 7, 0, 0, "IMG_0002.JPG"},
    };
    for (const Mode& m : modes) {
        fs::remove_all(temp.path() / "out");
        fs::remove_all(temp.path() / "videos");
        settings.b_add_serial = m.add_serial;
        settings.b_nocopy = m.nocopy;
        settings.m_SMARTREPLACE = m.smart;
        const JobOutcome outcome = Run();
        EXPECT_EQ(outcome.counters.copied_count, m.copied) << m.name;
        EXPECT_EQ(outcome.counters.skip_count, m.skipped) << m.name;
        EXPECT_EQ(outcome.counters.replaced_count, m.replaced) << m.name;
        EXPECT_EQ(outcome.counters.error_count, 0u) << m.name;
        EXPECT_EQ(ReadTextFile(Out("230214_123503.JPG")), ReadTextFile(dcim / m.at_plain_name))
            << m.name;
    }
    // A rerun copies nothing again and says why: every file is imported already.
    settings.m_SMARTREPLACE = 1;
    JobRecorder again;
    context.observer = &again;
    const JobOutcome rerun = Run();
    EXPECT_EQ(rerun.counters.copied_count, 0u);
    EXPECT_EQ(rerun.counters.skip_count, 7u);
    EXPECT_EQ(again.With("strip skip SKIP:").size(), 7u);
    EXPECT_EQ(rerun.counters.imported_count, 7u);
    EXPECT_NE(
        again.Find("message warning: " + T(122) + "7個の取り込み済みファイルをスキップしました\n"),
        -1);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path() / "out" / "202302"),
                            fs::directory_iterator()),
              6);
}

TEST_F(CopyJobTest, VideosGoBesideThePhotosUnlessTheirFolderIsOn) {
    // 0 comes first so that the videos folder does not exist yet when its absence is checked. Each
    // pass has its own output folder, which keeps the photos of the two passes from clashing.
    for (const int video_dir : {0, 1}) {
        settings.b_video_dir = video_dir;
        settings.outdir = temp.Folder("run" + std::to_string(video_dir)) + "%Y%m/";
        const JobOutcome outcome = Run();
        // Six of seven: the clash settings are left at their defaults, and the second shot of
        // 12:35:03 is not copied.
        EXPECT_EQ(outcome.counters.copied_count, 6u) << video_dir;
        const fs::path beside = temp.path() / ("run" + std::to_string(video_dir)) / "202302";
        const fs::path own = temp.path() / "videos" / "202302";
        EXPECT_EQ(fs::exists(beside / "230214_133456.MOV"), video_dir == 0);
        EXPECT_EQ(fs::exists(own / "230214_133456.MOV"), video_dir == 1);
    }
}

TEST_F(CopyJobTest, LeftoversOfAnInterruptedJobGoOthersStay) {
    const fs::path folder = temp.path() / "out" / "202302";
    fs::create_directories(folder);
    // A leftover starts with a dot and has six characters before the ending .tavio-tmp, with
    // either the photo's name or "tavio-" in front of them.
    const std::vector<std::string> ours = {".230214_123456.JPG.Ab12Cd.tavio-tmp",
                                           ".tavio-x1Y2z3.tavio-tmp"};
    // Each of the first three misses a part of that form: the leading dot, the ending in last
    // place, or the full six characters. A cleanup that matched more loosely would delete
    // someone's file.
    const std::vector<std::string> theirs = {"notes.tavio-tmp", ".a.JPG.Ab12Cd.tavio-tmp.bak",
                                             ".a.JPG.Ab1.tavio-tmp", "230214_000000.JPG"};
    for (const auto& name : ours)
        std::ofstream(folder / name) << "half a photo";
    for (const auto& name : theirs)
        std::ofstream(folder / name) << "someone's file";
    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.counters.copied_count, 6u);
    for (const auto& name : ours)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : theirs)
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

TEST_F(CopyJobTest, SourceFoldersThatCannotBeListedAreReported) {
    std::ofstream(temp.path() / "a-file") << "x";
    // The list is split at commas and worked through in order, so failures[0] is the missing
    // folder and failures[1] the file standing where a folder was named.
    settings.indir =
        temp.Folder("missing") + "," + temp.Folder("card/DCIM") + "," + temp.Folder("a-file");
    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.counters.copied_count, 6u);  // the card between them is copied
    ASSERT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.failures[0].step, FailureStep::kMissingSource);
    EXPECT_EQ(outcome.failures[0].path, temp.Folder("missing"));
    EXPECT_EQ(outcome.failures[0].error, ENOENT);
    EXPECT_EQ(outcome.failures[1].step, FailureStep::kUnreadableSource);
    EXPECT_EQ(outcome.failures[1].reason, "Not a directory");
    EXPECT_EQ(recorder.With("failure source folder ").size(), 2u);
}

TEST_F(CopyJobTest, AFailedExtraOutputKeepsTheOriginalAndCountsAnError) {
    settings.b_add_serial = 1;
    settings.b_nocopy = 0;
    settings.b_deleteok = 1;
    // The second output folder cannot be made: a file stands where its parent should be.
    std::ofstream(temp.path() / "blocked") << "x";
    settings.outdir =
        temp.Folder("out") + "%Y%m/," + temp.Folder("blocked") + "%Y%m/," + temp.Folder("mirror");
    settings.m_extensions_video = "";
    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.counters.copied_count, 0u);
    EXPECT_EQ(outcome.counters.error_count, 6u);
    EXPECT_EQ(outcome.counters.deleted_count, 0u);
    EXPECT_TRUE(fs::exists(dcim / "IMG_0001.JPG"));
    EXPECT_TRUE(fs::exists(temp.path() / "mirror" / "230214_123456.JPG"));
    EXPECT_EQ(recorder.With("strip ").size(), 0u);
    // The first copies are in place: the final message says what was written, not "nothing".
    EXPECT_EQ(outcome.counters.partly_copied_count, 6u);
    EXPECT_EQ(recorder.Find("message warning: " + T(122)), -1);
    EXPECT_NE(recorder.Find("message information: 終了しました(", true), -1);

    // Each failure reaches the front end with its path, step and the system's reason: the
    // folder once, then every further copy into it.
    const std::string blocked = temp.Folder("blocked") + "202302/";
    EXPECT_EQ(recorder.With("failure folder not created: " + blocked + ": Not a directory").size(),
              1u);
    const auto copies = recorder.With("failure further copy failed: ");
    ASSERT_EQ(copies.size(), 6u);
    // Each names the photo on the card and the copy.
    EXPECT_EQ(copies[0].find("failure further copy failed: " + (dcim / "IMG_0001.JPG").string() +
                             " -> " + blocked +
                             "230214_123456.JPG: creating the copy in the "
                             "target folder: "),
              0u)
        << copies[0];
    EXPECT_EQ(outcome.failures.size(), 7u);
    EXPECT_EQ(outcome.failures[1].error, ENOTDIR);
}

TEST_F(CopyJobTest, SeveralOutputFoldersGetTheSameNames) {
    settings.b_add_serial = 1;
    settings.b_nocopy = 0;
    // The serial number is settled once and used in both folders, even though their patterns
    // differ: 230214_123503_01.JPG lands in out/202302/ and in mirror/2023/.
    settings.outdir = temp.Folder("out") + "%Y%m/," + temp.Folder("mirror") + "%Y/";
    settings.b_deleteok = 1;
    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.counters.copied_count, 7u);
    // The originals are gone by now, so the copies are compared with each other. The counters go
    // by source file, not by copies made.
    EXPECT_EQ(outcome.counters.deleted_count, 7u);
    for (const char* name : {"230214_123456.JPG", "230214_123503_01.JPG", "230214_123524.JPG"})
        EXPECT_EQ(ReadTextFile(Out(name)), ReadTextFile(temp.path() / "mirror" / "2023" / name))
            << name;
}

TEST_F(CopyJobTest, AFurtherOutputFolderKeepsADifferentPhotoUnlessOverwriting) {
    // The second output folder holds another photo under the first photo's name.
    struct Mode {
        const char* name;
        int add_serial, nocopy;
        bool replaced;     // the photo there gives way to the copy
        unsigned deleted;  // originals deleted
    } modes[] = {
        {"serial", 1, 0, false, 6},
        // The third photo clashes with the second: not copied, kept.
        {"do not copy", 0, 1, false, 5},
        // The third photo replaces the second's copy, whose read-back then keeps the second.
        {"overwrite", 0, 0, true, 6},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        fs::remove_all(temp.path() / "out");
        fs::remove_all(temp.path() / "mirror");
        fs::remove_all(card);
        ASSERT_TRUE(test::MakeSampleCard(card));
        const fs::path there = temp.path() / "mirror" / "230214_123456.JPG";
        fs::create_directories(there.parent_path());
        std::ofstream(there) << "another photo, taken elsewhere";
        settings.b_add_serial = m.add_serial;
        settings.b_nocopy = m.nocopy;
        settings.b_deleteok = 1;
        settings.outdir = temp.Folder("out") + "%Y%m/," + temp.Folder("mirror");
        const JobOutcome outcome = Run();
        EXPECT_EQ(ReadTextFile(there), m.replaced ? ReadTextFile(Out("230214_123456.JPG"))
                                                  : "another photo, taken elsewhere");
        // Kept, it fails that file: the photo stays on the card; the others are done.
        EXPECT_EQ(fs::exists(dcim / "IMG_0001.JPG"), !m.replaced);
        EXPECT_EQ(outcome.counters.deleted_count, m.deleted);
    }
}

TEST_F(CopyJobTest, ThumbnailsRotationAndExport) {
    settings.b_add_serial = 1;
    settings.b_nocopy = 0;
    settings.b_thumb = 1;
    settings.thumbwidth = 32;
    settings.b_orientation = 1;
    settings.m_CHECK_LUMEX_SUPPORT = 1;
    settings.m_EDIT_LUMEX_DIR = temp.path().string();
    {
        std::ofstream old(temp.path() / "lumex_exp_tavio.dat", std::ios::binary);
        old << "LUMEXEXPORT_001\r\n/earlier/a.JPG\r\n";
    }
    // The old list stays in place while the job runs: a job that dies midway loses nothing.
    std::string midway;
    recorder.on_file = [&](const FileProgress& p) {
        // The index counts from 0, so this is the fourth file, with three already handled.
        if (p.index == 3) midway = ReadTextFile(temp.path() / "lumex_exp_tavio.dat");
    };
    const JobOutcome outcome = Run();
    EXPECT_EQ(midway, "LUMEXEXPORT_001\r\n/earlier/a.JPG\r\n");
    // Six thumbnails for seven files: the video gets none, though it does go into the export.
    EXPECT_EQ(outcome.counters.thumb_count, 6u);
    EXPECT_EQ(outcome.counters.rotated_count, 1u);  // photo 4 has orientation 6
    EXPECT_TRUE(fs::exists(temp.path() / "thumbs" / "230214_123456.JPG"));
    EXPECT_TRUE(fs::exists(temp.path() / "thumbs" / "230214_123503_01.JPG"));
    const std::string exported = ReadTextFile(temp.path() / "lumex_exp_tavio.dat");
    // rfind with position 0 tests for a prefix: the old entries stay first and those of the new
    // job are added after them.
    EXPECT_EQ(exported.rfind("LUMEXEXPORT_001\r\n/earlier/a.JPG\r\n" +
                                 Out("230214_123456.JPG").string() + "\r\n",
                             0),
              0u)
        << exported;
    EXPECT_NE(exported.find("230214_133456.MOV"), std::string::npos);
}

TEST_F(CopyJobTest, StoppingThePlanEndsOnTheCancelPathWithoutCopying) {
    settings.b_confirm = 1;
    // The recorder gives this answer when the plan is shown; 0 stops the job.
    recorder.confirm_answer = 0;
    const JobOutcome outcome = Run();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(cancel.load());  // cleared on the cancel path
    EXPECT_EQ(recorder.plan.size(), 7u);
    EXPECT_EQ(recorder.plan[0].src_name, "IMG_0001.JPG");
    EXPECT_EQ(recorder.plan[0].dst_name, "230214_123456.JPG");
    EXPECT_FALSE(fs::exists(temp.path() / "out"));
    // -1 is the answer's value at the moment the plan was shown, meaning none yet.
    const int plan = recorder.Find("plan 7 answer -1");
    const int waiting = recorder.Find("status: " + T(113));
    const int hidden = recorder.Find("hide plan");
    const int cancelling = recorder.Find("status: " + T(125));
    const int cancelled = recorder.Find("status: " + T(126));
    // Each later than the one before, and the first one found, so all were found.
    EXPECT_NE(plan, -1);
    EXPECT_TRUE(plan < waiting && waiting < hidden && hidden < cancelling && cancelling < cancelled)
        << plan << " " << waiting << " " << hidden << " " << cancelling << " " << cancelled;
    EXPECT_EQ(recorder.Lines().back(), "message information: " + T(126));
    EXPECT_NE(recorder.Find("caption CANCELED"), -1);
    // The cancel path does not report the end of the strip, unlike a job that runs through.
    EXPECT_EQ(recorder.Find("end strip"), -1);
}

// The job reads the time and waits through the clock and sleeper of its context: the elapsed
// time it reports is the clock's, and waiting for the plan's answer takes no real time.
TEST_F(CopyJobTest, TimeAndWaitsGoThroughTheContextsClockAndSleeper) {
    test::FakeTime time;
    time.on_sleep = [&](std::chrono::milliseconds) {
        recorder.answer = 1;  // answered while the job waits
    };
    context.clock = time.clock();
    context.sleeper = time.sleeper();
    // Should the job wait elsewhere, the plan is answered after a while, so the test fails
    // instead of hanging.
    std::atomic<bool> done{false};
    std::jthread watchdog([&] {
        for (int i = 0; i < 1000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recorder.answer = 1;
    });
    settings.b_confirm = 1;
    recorder.confirm_answer = -1;  // the plan is left unanswered when shown
    settings.b_add_serial = 1;
    settings.b_nocopy = 0;
    recorder.on_file = [&](const FileProgress& f) {
        if (f.index == f.count - 1) time.Advance(std::chrono::seconds(3725));  // takes 1:02:05
    };
    const JobOutcome outcome = Run();
    done = true;

    EXPECT_EQ(time.Waits(), std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(100)});
    ASSERT_EQ(outcome.counters.copied_count, 7u);
    EXPECT_NE(outcome.final_message.find(" / 1:02:05)"), std::string::npos)
        << outcome.final_message;
}

TEST_F(CopyJobTest, AnAnswerToAnEarlierPlanIsNotTakenForThisOne) {
    settings.b_confirm = 1;
    recorder.answer = 1;  // left from an earlier plan
    // Had the left-over 1 been taken, the job would have gone on to copy; the answer 0 given to
    // this plan must win.
    recorder.confirm_answer = 0;
    const JobOutcome outcome = Run();
    EXPECT_NE(recorder.Find("plan 7 answer -1"), -1);  // reset before the plan was shown
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(fs::exists(temp.path() / "out"));
}

TEST_F(CopyJobTest, ACancelAfterTheLastCheckDoesNotStopTheNextJob) {
    settings.b_add_serial = 1;
    settings.b_nocopy = 0;
    // Cancel pressed while the final message is shown: no check of the job follows.
    recorder.on_line = [&](const std::string& line) {
        if (line.rfind("message ", 0) == 0) cancel = true;
    };
    const JobOutcome first = Run();
    EXPECT_FALSE(first.cancelled);
    EXPECT_EQ(first.counters.copied_count, 7u);

    recorder.on_line = nullptr;
    settings.outdir = temp.Folder("again");
    settings.video_dir = temp.Folder("again");
    BeginJob(context);
    const JobOutcome second = Run();
    EXPECT_FALSE(second.cancelled);
    EXPECT_EQ(second.counters.copied_count, 7u);
}

TEST_F(CopyJobTest, CancelDuringCopyingFinishesTheFileAndWritesTheExport) {
    settings.b_add_serial = 1;
    settings.b_nocopy = 0;
    settings.b_thumb = 1;
    settings.m_CHECK_LUMEX_SUPPORT = 1;
    settings.m_EDIT_LUMEX_DIR = temp.path().string();
    recorder.on_file = [&](const FileProgress& p) {
        // Set at index 2, when the third file is announced. That file is still finished, so three
        // copies exist, and the next one, 230214_123510.JPG, is not made.
        if (p.index == 2) cancel = true;
    };
    const JobOutcome outcome = Run();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.counters.copied_count, 3u);
    // The third file was copied and stamped, but its thumbnail was left out.
    EXPECT_EQ(outcome.counters.thumb_count, 2u);
    EXPECT_TRUE(fs::exists(Out("230214_123503_01.JPG")));
    EXPECT_FALSE(fs::exists(Out("230214_123510.JPG")));
    EXPECT_EQ(recorder.With("scene picture").size(), 2u);
    // The export is written on the cancel path too and lists the file during which cancel was set.
    const std::string exported = ReadTextFile(temp.path() / "lumex_exp_tavio.dat");
    EXPECT_NE(exported.find("230214_123503_01.JPG"), std::string::npos);
}

TEST_F(CopyJobTest, NothingFoundBlinksSixTimesWithAutoQuit) {
    settings.indir = temp.Folder("empty");
    fs::create_directories(temp.path() / "empty");
    settings.b_autoquit = 1;
    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.file_count, 0);
    EXPECT_EQ(outcome.final_message, T(122));
    // With auto quit the text blinks six times instead of being shown as a message, and the quit
    // must come after the blinking. The ASSERT matters because a -1 here would let the later
    // comparison pass for any quit that was found.
    const int blink = recorder.Find("blink 6: " + T(122));
    ASSERT_NE(blink, -1);
    EXPECT_EQ(recorder.Find("message ", true), -1);
    EXPECT_GT(recorder.Find("auto quit"), blink);
    EXPECT_NE(outcome.summary.find("正常0個"), std::string::npos);
}

class CopyTimes : public test::SampleCardJob {};

// Every copy carries its original's modification time in whole seconds, whether it stayed as
// copied or was turned upright (rewritten) afterwards.
TEST_F(CopyTimes, EveryCopyTurnedOrNotCarriesItsOriginalsTimeInWholeSeconds) {
    UseTurnTool();
    m_settings.b_orientation = 1;
    const auto shot = std::chrono::sys_seconds(std::chrono::seconds(1'676'381'582));
    // All originals get the same time with 700 ms added. The copies must carry the whole second
    // below: rounding to the nearest would give one second more and fail.
    for (const std::string& name : test::FilesBelow(Dcim()))
        fs::last_write_time(Dcim() / name, std::chrono::file_clock::from_sys(
                                               shot + std::chrono::milliseconds(700)));

    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.counters.copied_count, 7u);
    EXPECT_EQ(outcome.counters.rotated_count, 1u);
    const std::vector<std::string> copies = test::FilesBelow(m_temp / "out");
    // Without this count an empty list would let the loop below check nothing.
    EXPECT_EQ(copies.size(), 7u);
    for (const std::string& name : copies) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::last_write_time(m_temp.path() / "out" / name),
                  std::chrono::file_clock::from_sys(shot));
    }
}

}  // namespace
}  // namespace tavio
