// Each file's record of a job (what became of it and why) and the counts derived from it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/copy_job.h"
#include "engine/file_outcome.h"
#include "engine/plan_copies.h"
#include "support/files.h"
#include "support/sample_card_job.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

// Every file below `folder` with its bytes.
std::map<std::string, std::string> TreeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const std::string& name : test::FilesBelow(folder))
        tree[name] = test::ReadTextFile(folder / name);
    return tree;
}

std::vector<std::string> FailureLines(const std::vector<JobFailure>& failures) {
    std::vector<std::string> lines;
    for (const JobFailure& f : failures)
        lines.push_back(std::string(FailureStepName(f.step)) + ": " + FailurePaths(f) + ": " +
                        f.reason);
    return lines;
}

class FileOutcomesTest : public test::SampleCardJob {
protected:
    void SetUp() override {
        SampleCardJob::SetUp();
        if (IsSkipped()) return;
        UseTurnTool();
        m_settings.b_thumb = 1;
        m_settings.thumbdir = m_temp.Folder("thumbs");
        m_settings.b_orientation = 1;
    }
    void Fresh() {
        FreshCard();
        fs::remove_all(m_temp.path() / "thumbs");
    }
};

struct ClashCase {
    const char* what;
    int add_serial, nocopy, smart;
};
constexpr ClashCase kClashModes[] = {
    {"serial numbers with smart copy", 1, 0, 1},
    {"serial numbers", 1, 0, 0},
    {"do not copy", 0, 1, 0},
    {"overwrite", 0, 0, 0},
};

// A card that holds its folder twice (the same files in DCIM/100TAVIO and DCIM/101A): the second
// of each pair is a skip of its own kind, never a copy, and gets no thumbnail and no failure. The
// job leaves what it leaves for the folder alone and says what it says of it, in every clash
// mode, deleting or not; the originals of the duplicates stay on the card.
TEST_F(FileOutcomesTest, AFileWhoseContentTheJobCopiedAlreadyIsSkippedAsADuplicate) {
    for (const ClashCase& mode : kClashModes) {
        for (const int deleting : {0, 1}) {
            SCOPED_TRACE(std::string(mode.what) + (deleting ? ", deleting" : ""));
            m_settings.b_add_serial = mode.add_serial;
            m_settings.b_nocopy = mode.nocopy;
            m_settings.m_SMARTREPLACE = mode.smart;
            m_settings.b_deleteok = deleting;

            Fresh();
            const JobOutcome alone = Run();
            const std::vector<std::string> failures = FailureLines(m_recorder.failures);
            const auto out = TreeOf(m_temp / "out");
            const auto thumbs = TreeOf(m_temp / "thumbs");
            const auto card_left = TreeOf(Dcim());

            Fresh();
            const fs::path twice = m_temp / "card/DCIM/101A";
            fs::copy(Dcim(), twice);
            const auto second_folder = TreeOf(twice);
            CDcimList list;  // the job's list, as it names the card before copying
            ASSERT_TRUE(CollectAndName(m_settings, m_context, list));
            const JobOutcome outcome = Run();
            EXPECT_EQ(FailureLines(m_recorder.failures), failures);
            EXPECT_EQ(TreeOf(m_temp / "out"), out);
            EXPECT_EQ(TreeOf(m_temp / "thumbs"), thumbs);
            EXPECT_EQ(TreeOf(Dcim()), card_left);
            EXPECT_EQ(TreeOf(twice), second_folder);

            const JobCounters& c = outcome.counters;
            EXPECT_EQ(c.copied_count, alone.counters.copied_count);
            EXPECT_EQ(c.thumb_count, alone.counters.thumb_count);
            EXPECT_EQ(c.rotated_count, alone.counters.rotated_count);
            EXPECT_EQ(c.deleted_count, alone.counters.deleted_count);
            EXPECT_EQ(c.error_count, alone.counters.error_count);
            // Overwrite mode: a copy a later file replaced was copied too.
            const unsigned copied = alone.counters.copied_count + alone.counters.replaced_count;
            EXPECT_EQ(c.duplicate_count, copied);
            EXPECT_EQ(c.skip_count, 2 * alone.counters.skip_count + copied);

            // Each duplicate names the file it repeats: an earlier one of the same name that this
            // job copied (whatever became of the copy since).
            ASSERT_EQ(outcome.files.size(), static_cast<std::size_t>(list.GetCount()));
            for (int i = 0; i < list.GetCount(); ++i) {
                const FileOutcome& f = outcome.files[static_cast<std::size_t>(i)];
                if (f.fate != FileFate::kDuplicate) continue;
                ASSERT_GE(f.other, 0);
                ASSERT_LT(f.other, i);
                EXPECT_EQ(list.GetAt(f.other).src_name, list.GetAt(i).src_name);
                EXPECT_NE(list.GetAt(f.other).src_dir, list.GetAt(i).src_dir);
                const FileFate earlier = outcome.files[static_cast<std::size_t>(f.other)].fate;
                EXPECT_TRUE(earlier != FileFate::kNotReached && !IsSkip(earlier));
            }
        }
    }
}

// The counts are the records' counts: every file has one fate, and the skips, copies and
// failures of the summary add up to the files of the list.
TEST_F(FileOutcomesTest, EveryFileHasOneFateAndTheCountsAddUp) {
    m_settings.b_add_serial = 0;
    m_settings.b_nocopy = 1;
    const JobOutcome outcome = Run();
    ASSERT_EQ(outcome.files.size(), static_cast<std::size_t>(outcome.file_count));
    std::map<FileFate, unsigned> fates;
    for (const FileOutcome& f : outcome.files)
        ++fates[f.fate];
    EXPECT_EQ(fates[FileFate::kNotReached], 0u);
    EXPECT_EQ(fates[FileFate::kCopied], outcome.counters.copied_count);
    EXPECT_EQ(fates[FileFate::kSkipped], outcome.counters.skip_count);
    EXPECT_EQ(
        outcome.counters.copied_count + outcome.counters.skip_count + outcome.counters.error_count,
        static_cast<unsigned>(outcome.file_count));
    EXPECT_EQ(outcome.counters.skip_count, 1u);  // the second photo of one second
    // The remaining-files counter ends at what the records leave unreached.
    const std::vector<std::string> remaining = m_recorder.With("remaining ");
    ASSERT_FALSE(remaining.empty());
    EXPECT_EQ(remaining.back(), "remaining 0");
}

}  // namespace
}  // namespace tavio

namespace tavio {
namespace {

// Overwrite mode: the second photo of one second replaces the first one's copy. The first is
// told as what happened to it, a copy replaced by a later file of the job, its original kept:
// neither a copy of the summary nor an error, and with deletion on the one line that says why
// its original stays, as a deletion that was not made.
TEST_F(FileOutcomesTest, ACopyALaterFileOfTheJobReplacedIsToldAsReplaced) {
    m_settings.b_add_serial = 0;
    m_settings.b_nocopy = 0;
    for (const int deleting : {0, 1}) {
        SCOPED_TRACE(deleting ? "deleting" : "keeping the originals");
        Fresh();
        m_settings.b_deleteok = deleting;
        CDcimList list;
        ASSERT_TRUE(CollectAndName(m_settings, m_context, list));
        int first = -1, second = -1;
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.GetAt(i).src_name == "IMG_0002.JPG") first = i;
            if (list.GetAt(i).src_name == "IMG_0003.JPG") second = i;
        }
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);

        const JobOutcome outcome = Run();
        const FileOutcome& replaced = outcome.files.at(static_cast<std::size_t>(first));
        EXPECT_EQ(replaced.fate, FileFate::kReplaced);
        EXPECT_EQ(replaced.other, second);
        EXPECT_EQ(outcome.files.at(static_cast<std::size_t>(second)).fate, FileFate::kCopied);
        EXPECT_EQ(outcome.counters.copied_count, 6u);
        EXPECT_EQ(outcome.counters.replaced_count, 1u);
        EXPECT_EQ(outcome.counters.error_count, 0u);
        EXPECT_NE(outcome.summary.find("正常6個"), std::string::npos) << outcome.summary;
        EXPECT_NE(outcome.summary.find("\n同名の後のファイルに置き換えられたコピー1個"),
                  std::string::npos)
            << outcome.summary;
        EXPECT_TRUE(fs::exists(Dcim() / "IMG_0002.JPG"));
        std::vector<std::string> expected;
        if (deleting)
            expected.push_back("original not deleted: " + (Dcim() / "IMG_0002.JPG").string() +
                               " -> " + Out("230214_123503.JPG") +
                               ": a later file of the same name replaced this copy; the "
                               "original was kept");
        EXPECT_EQ(FailureLines(m_recorder.failures), expected);
    }
}

}  // namespace
}  // namespace tavio

namespace tavio {
namespace {

// The summary's error count holds the files not copied, each with whatever of it failed; the
// line after it names the other steps that failed, so that the two agree.
TEST_F(FileOutcomesTest, TheErrorCountHoldsTheFilesNotCopiedAndTheOtherFailuresAreNamed) {
    m_settings.b_add_serial = 0;
    m_settings.b_nocopy = 0;
    fs::create_directories(Out("230214_123456.JPG"));  // the first photo cannot take its name
    fs::create_directories(m_temp / "thumbs/230214_123510.JPG");  // nor the fourth's thumbnail
    const JobOutcome outcome = Run();
    ASSERT_EQ(outcome.failures.size(), 2u);
    EXPECT_EQ(outcome.failures[0].step, FailureStep::kCopy);
    EXPECT_EQ(outcome.failures[1].step, FailureStep::kThumbnail);
    EXPECT_EQ(outcome.counters.error_count, 1u);
    EXPECT_NE(outcome.summary.find(" エラー1個\n"), std::string::npos) << outcome.summary;
    // The failed copy is not named again beside the thumbnail.
    const std::string line = "\nコピー以外の失敗: サムネイル1個";
    ASSERT_GE(outcome.summary.size(), line.size());
    EXPECT_EQ(outcome.summary.substr(outcome.summary.size() - line.size()), line)
        << outcome.summary;
}

}  // namespace
}  // namespace tavio

namespace tavio {
namespace {

// The plan gives each file the record the job then gives it: the same fate, the same serial
// number, the same other file named, in every clash mode, on a fresh output and on one an
// earlier job left.
TEST_F(FileOutcomesTest, ThePlanGivesEachFileTheRecordTheJobGivesIt) {
    for (const ClashCase& mode : kClashModes) {
        for (const bool again : {false, true}) {
            SCOPED_TRACE(std::string(mode.what) + (again ? ", after a job" : ""));
            m_settings.b_add_serial = mode.add_serial;
            m_settings.b_nocopy = mode.nocopy;
            m_settings.m_SMARTREPLACE = mode.smart;
            Fresh();
            fs::copy(Dcim(), m_temp / "card/DCIM/101A");
            if (again) {
                Run();
                test::WriteTextFile(m_temp / "card/DCIM/101A/IMG_0009.JPG",
                                    test::ReadTextFile(Dcim() / "IMG_0002.JPG") + "9");
            }
            CDcimList list;
            ASSERT_TRUE(CollectAndName(m_settings, m_context, list));
            std::vector<JobFailure> failures;
            const std::vector<PlannedCopy> plan =
                PlanCopies(list, m_settings, m_context.history_path, m_recorder, failures);
            const JobOutcome outcome = Run();
            ASSERT_EQ(plan.size(), outcome.files.size());
            for (std::size_t i = 0; i < plan.size(); ++i) {
                SCOPED_TRACE(plan[i].row.src_dir + plan[i].row.src_name + ": " + plan[i].what);
                const FileOutcome& planned = plan[i].outcome;
                const FileOutcome& done = outcome.files[i];
                EXPECT_EQ(planned.fate, done.fate);
                EXPECT_EQ(planned.target_numbered, done.target_numbered);
                EXPECT_EQ(planned.other, done.other);
                if (planned.fate == FileFate::kImported) {
                    EXPECT_EQ(planned.reason, done.reason);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tavio
