#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "imaging/picture.h"
#include "support/faulty_disk.h"
#include "support/imaging_samples.h"
#include "support/job_recorder.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

// A turned copy replaces the copy through a temporary file. Before a deleting job lets the
// original go, the copy as turned must be on the disk; the turn itself flushes nothing (the
// deletion's flush covers it), and while the original stays on the card no flush is spent on
// the copy at all. Each flush of the copy is counted with what the file then holds.
TEST(TurnDurability, ATurnedCopyIsFlushedOnlyWhenTheOriginalMayBeGone) {
    for (const bool deleting : {true, false}) {
        SCOPED_TRACE(deleting ? "deleting originals" : "keeping originals");
        test::TempFolder temp;
        test::SampleJpeg sample;
        sample.width = 100;  // not whole blocks: turned by re-encoding, in this process
        sample.height = 75;
        sample.orientation = 6;
        const fs::path source = temp.path() / "card" / "DCIM" / "100TEST" / "IMG_0001.JPG";
        fs::create_directories(source.parent_path());
        test::WriteSampleJpeg(source.string(), sample);
        fs::permissions(source, fs::perms::owner_write, fs::perm_options::add);

        JobSettings s;
        s.b_auto_detect = 0;
        s.b_manual_detect = 1;
        s.indir = temp.Folder("card/DCIM");
        s.outdir = temp.Folder("out");
        s.b_eject = 0;
        s.b_thumb = 0;
        s.b_orientation = 1;
        s.b_deleteok = deleting ? 1 : 0;
        std::atomic<bool> cancel{false};
        test::JobRecorder recorder;
        JobContext context;
        context.cancel = &cancel;
        context.confirm_answer = &recorder.answer;
        context.observer = &recorder;
        context.wants_strip_pictures = false;
        int copy_flushes = 0, turned_flushes = 0;
        test::FaultyDisk disk;
        context.disk = &disk;
        disk.sync_fault = [&](const std::string& path) {
            if (fs::path(path).extension() != ".JPG") return 0;
            ++copy_flushes;
            Picture copy;
            if (copy.Load(path, Picture::kEighthScale) && copy.GetSourceWidth() == 75)
                ++turned_flushes;
            return 0;
        };
        const JobOutcome outcome = CopyJobThread(s, context);

        ASSERT_EQ(outcome.counters.copied_count, 1u);
        EXPECT_EQ(outcome.counters.rotated_count, 1u);
        EXPECT_TRUE(recorder.failures.empty());
        EXPECT_EQ(outcome.counters.deleted_count, deleting ? 1u : 0u);
        EXPECT_EQ(copy_flushes, deleting ? 1 : 0);
        EXPECT_EQ(turned_flushes, deleting ? 1 : 0);
    }
}

}  // namespace
}  // namespace tavio
