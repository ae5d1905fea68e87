#include "engine/picture_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "imaging/picture.h"
#include "platform/temporary_file.h"
#include "support/imaging_samples.h"
#include "support/job_card.h"
#include "support/job_recorder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::JobRecorder;
using test::ReadBytes;
using test::TempFolder;

// ---- the pool itself, with a stand-in preparation that tells files apart ----

PicturePool::Prepare Marking() {
    return [](int index, std::vector<std::uint8_t>&) {
        // Uneven work, so that helpers finish out of order.
        std::this_thread::sleep_for(std::chrono::microseconds((index * 7919) % 3000));
        PreparedPictures out;
        out.read = true;
        out.strip_height = index;
        return out;
    };
}

TEST(PicturePoolTest, EachFileGetsItsOwnPicturesAtAnyThreadCount) {
    // Every third file is not a JPEG; files 10 to 14 are passed by (skipped by the loop).
    std::vector<bool> wanted(40);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        wanted[i] = i % 3 != 2;
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        PicturePool pool(wanted, Marking(), threads, 2 * threads, nullptr);
        for (int i = 0; i < 40; ++i) {
            if (i >= 10 && i < 15) continue;
            pool.Reach(i);
            const std::optional<PreparedPictures> got = pool.Take(i);
            ASSERT_EQ(got.has_value(), static_cast<bool>(wanted[static_cast<std::size_t>(i)])) << i;
            if (got) {
                EXPECT_EQ(got->strip_height, i);
            }
        }
        EXPECT_FALSE(pool.Take(12).has_value());  // passed by: never handed out late
        // Files passed by before a helper reached them were never prepared.
        EXPECT_LE(pool.Started(), 27 - 3 + 2 * threads);
    }
}

// Files that a test lets through one by one: preparing file i waits until the test opens the
// files below i + 1, so that helpers stand still exactly where the test wants them. A file that
// stays shut for long goes on all the same, so that a pool that starts what it must not fails
// the test instead of hanging it.
class Gate {
public:
    PicturePool::Prepare Preparation() {
        return [this](int index, std::vector<std::uint8_t>&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_started;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(10),
                               [&] { return index < m_open_below; });
            PreparedPictures out;
            out.read = true;
            out.strip_height = index;
            return out;
        };
    }
    void OpenBelow(int end) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open_below = end;
        m_changed.notify_all();
    }
    // Waits (at most a few seconds, for a loaded machine) until `count` files have started.
    bool WaitForStarts(int count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return m_started >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0;
    int m_open_below = 0;
};

// A helper that finishes a file decides at once, before it lets go of the pool, whether to start
// another; the loop's Take of that file returns only after that. So each check below sees the
// decision of the helper whose file was just taken, with no waiting on the clock.
TEST(PicturePoolTest, HelpersStayWithinTheWindowAndStartNothingAfterACancel) {
    constexpr int kWindow = 3;
    std::atomic<bool> cancel{false};
    Gate gate;
    std::optional<PicturePool> pool;
    pool.emplace(std::vector<bool>(100, true), gate.Preparation(), kWindow + 2, kWindow, &cancel);
    ASSERT_TRUE(gate.WaitForStarts(kWindow));  // files 0 to 2, one helper on each

    gate.OpenBelow(1);
    ASSERT_TRUE(pool->Take(0).has_value());
    EXPECT_EQ(pool->Started(), kWindow);  // file 3 lies beyond the window of file 0

    cancel = true;
    pool->Reach(1);  // file 3 enters the window, but nothing new may start
    gate.OpenBelow(2);
    ASSERT_TRUE(pool->Take(1).has_value());
    EXPECT_EQ(pool->Started(), kWindow);

    gate.OpenBelow(100);
    pool.reset();  // joins the helpers
}

TEST(PicturePoolTest, WhileTheHelpersHaveLaterFilesReadyTheLoopOnlyWaits) {
    // Two helpers: file 1 is ready at once, files 0 and 2 hold their helpers until released. The
    // loop taking file 0 has file 1 ready after it, so it must not start file 3 itself: its
    // time belongs to the copies.
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false, first_ready = false, third_started = false;
    std::map<int, std::thread::id> prepared_by;
    auto prepare = [&](int index, std::vector<std::uint8_t>&) {
        std::unique_lock<std::mutex> lock(mutex);
        prepared_by[index] = std::this_thread::get_id();
        if (index == 1) first_ready = true;
        if (index == 2) third_started = true;
        changed.notify_all();
        if (index == 0 || index == 2)
            changed.wait_for(lock, std::chrono::seconds(5), [&] { return released; });
        PreparedPictures out;
        out.read = true;
        out.strip_height = index;
        return out;
    };
    PicturePool pool(std::vector<bool>(6, true), prepare, 3, 100, nullptr);
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5),
                                     [&] { return first_ready && third_started; }));
    }
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    });
    const std::optional<PreparedPictures> got = pool.Take(0);
    release.join();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->strip_height, 0);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [index, thread] : prepared_by)
            EXPECT_NE(thread, std::this_thread::get_id()) << index;
    }
    for (int i = 1; i < 6; ++i)
        ASSERT_TRUE(pool.Take(i).has_value()) << i;
}

TEST(PicturePoolTest, FilesStartOnlyWhileTheirMemoryFitsAndALargeOneAlone) {
    // Five helpers and a wide window: only the memory holds files back. Each check runs once
    // the starts it waits for have happened, and the next start cannot happen before the test
    // lets a file go, so what it sees does not depend on the clock.
    Gate gate;
    PoolMemory memory{{40, 40, 40, 10, 150, 10}, 100};
    std::optional<PicturePool> pool;
    pool.emplace(std::vector<bool>(6, true), gate.Preparation(), 6, 100, nullptr, memory);
    ASSERT_TRUE(gate.WaitForStarts(2));
    EXPECT_EQ(pool->Started(), 2);  // a third 40 would make 120

    gate.OpenBelow(1);
    ASSERT_TRUE(pool->Take(0).has_value());
    ASSERT_TRUE(gate.WaitForStarts(4));  // 40 + 40 + 10 held
    EXPECT_EQ(pool->Started(), 4);

    gate.OpenBelow(4);
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(pool->Take(i).has_value()) << i;
    ASSERT_TRUE(gate.WaitForStarts(5));  // larger than the bound: it starts once all are taken
    EXPECT_EQ(pool->Started(), 5);       // and file 5 waits for it
    EXPECT_EQ(pool->PeakBytes(), 150u);

    gate.OpenBelow(100);
    for (int i = 4; i < 6; ++i)
        ASSERT_TRUE(pool->Take(i).has_value()) << i;
    EXPECT_EQ(pool->PeakBytes(), 150u);
    pool.reset();
}

TEST(PicturePoolTest, WhileAHelperIsOnTheFileTakenTheLoopPreparesTheNextOne) {
    // File 0 finishes only once file 1 is prepared. The helper starts file 0; the loop, taking
    // it, must go on to file 1 meanwhile rather than wait (or it would sit out the timeout).
    std::mutex mutex;
    std::condition_variable changed;
    bool first_started = false, second_done = false, overlapped = false;
    auto prepare = [&](int index, std::vector<std::uint8_t>&) {
        std::unique_lock<std::mutex> lock(mutex);
        if (index == 0) {
            first_started = true;
            changed.notify_all();
            overlapped =
                changed.wait_for(lock, std::chrono::seconds(5), [&] { return second_done; });
        } else if (index == 1) {
            second_done = true;
            changed.notify_all();
        }
        PreparedPictures out;
        out.read = true;
        out.strip_height = index;
        return out;
    };
    PicturePool pool(std::vector<bool>(4, true), prepare, 2, 4, nullptr);
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return first_started; }));
    }
    for (int i = 0; i < 4; ++i) {
        pool.Reach(i);
        const std::optional<PreparedPictures> got = pool.Take(i);
        ASSERT_TRUE(got.has_value()) << i;
        EXPECT_EQ(got->strip_height, i);
    }
    EXPECT_TRUE(overlapped);
}

// ---- the pool in a job, on a card of real camera files ----

// Camera files chosen for their differences: turned clockwise by the tool and by re-encoding,
// counter-clockwise by re-encoding, grey, progressive, sizes from 250 x 250 to 4608 x 3456, no
// orientation, a blank date; and a JPEG cut in half, which does not load.
const char* const kCameraFiles[] = {
    "Samsung_GT-I9000_Galaxy_S.jpg",
    "Blackberry_Z10.jpg",
    "Canon_PowerShot_A85.jpg",
    "npm-exif__down-mirrored.jpg",
    "Issue_609.jpg",
    "Kodak_PIXPRO_FZ201.jpg",
    "Nikon_D1X.jpg",
    "FujiFilm_DX-5.jpg",
    "HTC_Desire.jpg",
    "Canon_IXUS.jpg",
};

class PicturePreparationJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string fixtures = test::CameraFixturesDir();
        if (fixtures.empty()) FAIL() << "camera fixtures not present";
        const fs::path dcim = temp.path() / "card" / "DCIM" / "100CAMERA";
        fs::create_directories(dcim);
        int n = 1;
        for (const char* name : kCameraFiles) {
            char target[32];
            std::snprintf(target, sizeof target, "IMG_%04d.JPG", n++);
            fs::copy_file(fs::path(fixtures) / name, dcim / target);
        }
        Bytes cut = ReadBytes(fs::path(fixtures) / "Canon_EOS_REBEL_T3i.jpg");
        cut.resize(cut.size() / 2);
        ASSERT_TRUE(test::WriteBytes(dcim / "IMG_0099.JPG", cut));

        settings.b_auto_detect = 0;
        settings.b_manual_detect = 1;
        settings.indir = temp.Folder("card/DCIM");
        settings.b_eject = 0;
        settings.b_add_serial = 1;
        settings.b_thumb = 1;
        settings.b_orientation = 1;
        settings.m_glPicture = 1;
        settings.m_bilinear = 1;
        settings.thumb_method = 0;
        settings.thumbwidth = 160;
    }

    // One job into `folder` with `threads` preparation threads; `cancel_at` cancels when that
    // file's copy starts. The rotation tool is the real jpgrotw unless `program_folder` is given.
    JobOutcome Run(const std::string& folder, int threads, JobRecorder& recorder,
                   int cancel_at = -1, std::string program_folder = "") {
        JobSettings s = settings;
        s.outdir = temp.Folder(folder + "/photos") + "%Y/";
        s.thumbdir = temp.Folder(folder + "/thumbs");
        JobContext context;
        context.cancel = &cancel;
        context.confirm_answer = &recorder.answer;
        context.observer = &recorder;
        context.program_folder =
            program_folder.empty() ? std::string(TAVIO_BINARY_DIR) + "/bin/" : program_folder;
        context.wants_strip_pictures = true;
        context.wants_scene_pictures = true;
        context.strip_width = 96;
        context.prep_threads = threads;
        recorder.on_file = [&, cancel_at](const FileProgress& progress) {
            if (progress.index == cancel_at) cancel = true;
        };
        return CopyJobThread(s, context);
    }

    TempFolder temp;
    JobSettings settings;
    std::atomic<bool> cancel{false};
};

// The recorded effects with the run's own output folder and the clock readings taken out (the
// seconds a run takes may differ).
std::vector<std::string> Effects(const JobRecorder& recorder, const fs::path& folder) {
    static const std::regex clock(R"(\d+:\d\d:\d\d)");
    const std::regex output(folder.string());
    std::vector<std::string> lines;
    for (const std::string& line : recorder.Lines())
        lines.push_back(
            std::regex_replace(std::regex_replace(line, clock, "h:mm:ss"), output, "OUT"));
    return lines;
}

void ExpectSameLines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "first difference at line " << i;
    EXPECT_EQ(a.size(), b.size());
}

// Every file below a folder with its content.
std::map<std::string, Bytes> Tree(const fs::path& folder) {
    std::map<std::string, Bytes> tree;
    for (const std::string& name : test::FilesBelow(folder))
        tree[name] = ReadBytes(folder / name);
    return tree;
}

TEST_F(PicturePreparationJobTest, OneThreadAndFourGiveTheSameEffectsAndFiles) {
    JobRecorder one;
    const JobOutcome a = Run("one", 1, one);

    // The job did what the comparison is about: turns, thumbnails, pictures and a load error.
    EXPECT_EQ(a.counters.copied_count, 11u);
    EXPECT_EQ(a.counters.rotated_count, 3u);
    EXPECT_EQ(a.counters.thumb_count, 10u);
    EXPECT_EQ(one.With("scene picture").size(), 10u);
    EXPECT_EQ(one.With("strip load error").size(), 1u);
    EXPECT_EQ(one.With("failure thumbnail").size(), 1u);
    const auto files_one = Tree(temp.path() / "one");
    EXPECT_EQ(files_one.size(), 21u);  // 11 copies and 10 thumbnails

    // Two threads: one helper, and the loop preparing files ahead while it waits.
    for (int threads : {2, 4}) {
        SCOPED_TRACE(threads);
        const std::string folder = "threads" + std::to_string(threads);
        JobRecorder many;
        const JobOutcome b = Run(folder, threads, many);
        ExpectSameLines(Effects(one, temp.path() / "one"), Effects(many, temp.path() / folder));
        EXPECT_EQ(a.counters.thumb_count, b.counters.thumb_count);
        EXPECT_EQ(a.counters.rotated_count, b.counters.rotated_count);
        ASSERT_EQ(one.strip.size(), many.strip.size());
        for (std::size_t i = 0; i < one.strip.size(); ++i) {
            EXPECT_EQ(one.strip[i].picture.width, many.strip[i].picture.width) << i;
            EXPECT_EQ(one.strip[i].picture.rgb, many.strip[i].picture.rgb) << i;
        }
        ASSERT_EQ(one.scenes.size(), many.scenes.size());
        for (std::size_t i = 0; i < one.scenes.size(); ++i) {
            EXPECT_EQ(one.scenes[i].aspect, many.scenes[i].aspect) << i;
            EXPECT_EQ(one.scenes[i].picture.rgb, many.scenes[i].picture.rgb) << i;
        }
        EXPECT_TRUE(files_one == Tree(temp.path() / folder));
    }
}

TEST_F(PicturePreparationJobTest, TurnedFilesShowUprightAndAFailedTurnShowsTheCopyAsItIs) {
    // The first file alone (640 x 480, orientation 6): turned by the tool, its pictures stand.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(temp.path() / "card" / "DCIM" / "100CAMERA"))
        if (entry.path().filename() != "IMG_0001.JPG") fs::remove(entry.path());
    JobRecorder turned;
    Run("turned", 4, turned);
    ASSERT_FALSE(turned.strip.empty());
    EXPECT_EQ(turned.strip[0].height, 96 * 640 / 480);

    // Without the tool the copy stays as it is, and so do its pictures and thumbnail.
    JobRecorder left;
    const fs::path no_tool = temp.path() / "no-tool";
    fs::create_directories(no_tool);
    Run("left", 4, left, -1, no_tool.string() + "/");
    ASSERT_FALSE(left.strip.empty());
    EXPECT_EQ(left.strip[0].height, 96 * 480 / 640);
    ASSERT_FALSE(left.scenes.empty());
    EXPECT_NEAR(left.scenes[0].aspect, 640.0 / 480.0, 0.01);
    Picture thumb;
    const std::vector<std::string> thumbs = test::FilesBelow(temp.path() / "left" / "thumbs");
    ASSERT_FALSE(thumbs.empty());
    ASSERT_TRUE(thumb.Load((temp.path() / "left" / "thumbs" / thumbs.front()).string()));
    EXPECT_EQ(thumb.GetHeight(), 160 * 480 / 640);
}

TEST_F(PicturePreparationJobTest, ACancelMidJobLeavesNothingHalfWritten) {
    JobRecorder recorder;
    const JobOutcome outcome = Run("cancelled", 4, recorder, /*cancel_at=*/3);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_LT(outcome.counters.copied_count, 11u);
    unsigned thumbs = 0;
    for (const auto& [name, bytes] : Tree(temp.path() / "cancelled")) {
        EXPECT_FALSE(IsTavioTemporaryName(fs::path(name).filename().string())) << name;
        // Every file there is a whole picture: a copy or a thumbnail that decodes to its end.
        Picture picture;
        EXPECT_TRUE(picture.LoadFromMemory(bytes.data(), bytes.size(), Picture::kEighthScale))
            << name << ": " << picture.GetLastError();
        if (name.rfind("thumbs/", 0) == 0) ++thumbs;
    }
    EXPECT_EQ(thumbs, outcome.counters.thumb_count);
}

}  // namespace
}  // namespace tavio
