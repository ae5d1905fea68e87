// The main window with its panel and timers: automatic start on a card inserted while it runs
// (on a fake system root), automatic quit after a job, and the displays during a job. The
// window's timers run on a clock the tests move.

#include <QApplication>
#include <atomic>
#include <filesystem>

#include "fake_timer_clock.h"
#include "main_window_fixture.h"
#include "progress/progress_panel.h"
#include "sources/card_list.h"
#include "support/imaging_samples.h"
#include "support/sources_fake_system.h"
#include "ui/window_timers.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

class PanelWindowTest : public test::MainWindowFixture {
protected:
    PanelWindowTest() { m_timerClock = &m_clock; }

    // Settings of an automatic-mode window that copies into `out` and shows everything.
    std::string Ini(int autoStart, int autoDetect, int autoQuit) const {
        const std::string out = m_home / "out";
        return "[ProgramData]\noutdir=" + out + "/%Y%m/\nvideo_dir=" + out +
               "/videos/\nb_eject=0\nb_confirm=0\nb_thumb=0\nb_deleteok=0\nm_detect_time=" +
               std::to_string(kDetect) + "\nb_auto_start=" + std::to_string(autoStart) +
               "\nb_auto_detect=" + std::to_string(autoDetect) +
               "\nb_manual_detect=" + std::to_string(1 - autoDetect) +
               "\nb_autoquit=" + std::to_string(autoQuit) + "\nindir=" + (m_home / "in/") + "\n";
    }

    // A window on the fake system: the real card list, jobs counted as they start.
    std::unique_ptr<CTavioDlg> OpenWindow() {
        auto window = MakeWindow();
        window->SetCardListFunction(
            [](std::string& carddir, bool whole) { RefreshCardList(carddir, whole); });
        window->SetJobFunction([this](JobSettings settings, const JobContext& context) {
            ++m_jobs;
            return CopyJobThread(settings, context);
        });
        window->OnInitDialog();
        window->show();
        window->Timers()->SetTickProbe([this](int id) {
            if (id == WindowTimers::kCardDetection) ++m_polls;
        });
        return window;
    }

    // Whether `window`'s job thread has ended and its end been handled.
    static bool JobOver(const CTavioDlg& window) {
        return !window.Running() && !window.JobThreadAlive();
    }

    // A card with two photos on the fake system.
    std::string Insert() {
        const std::string mp = m_system.Mount(m_card);
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"})
            test::WriteSampleJpeg(mp + "/DCIM/100CAMERA/" + name, {});
        return mp;
    }

    // A window with b_autoquit and a card to copy; `closed` is set when it closes.
    std::unique_ptr<CTavioDlg> OpenAutoQuitWindow(bool& closed) {
        WriteSettings(Ini(/*autoStart=*/0, /*autoDetect=*/1, /*autoQuit=*/1));
        Insert();
        auto window = OpenWindow();
        QObject::connect(window.get(), &QDialog::finished, [&closed] { closed = true; });
        return window;
    }

    static constexpr int kDetect = 1000;
    test::FakeTimerClock m_clock;
    test::FakeSystem m_system;
    test::FakeSystem::Volume m_card{
        test::FakeSystem::Kind::kUsbRemovable, "sdb", "sdb1", 8, 17, "CARD"};
    std::atomic<int> m_jobs{0};
    int m_polls = 0;
};

TEST_F(PanelWindowTest, ACardInsertedWhileTheWindowRunsStartsOneJobAndRaisesTheWindow) {
    WriteSettings(Ini(/*autoStart=*/1, /*autoDetect=*/1, /*autoQuit=*/0));
    auto window = OpenWindow();
    m_clock.Advance(kDetect);
    EXPECT_EQ(m_polls, 1);
    EXPECT_FALSE(window->JobThreadAlive());
    window->showMinimized();

    const std::string mp = Insert();
    m_clock.Advance(kDetect);
    EXPECT_TRUE(window->JobThreadAlive()) << "started at the first poll after the insertion";
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return JobOver(*window); }));
    EXPECT_EQ(m_jobs, 1);
    EXPECT_TRUE(fs::exists(m_home / "out")) << "the job copied the card";

    // The same card staying in starts nothing more.
    m_clock.Advance(2 * kDetect);
    EXPECT_EQ(m_polls, 4);
    EXPECT_FALSE(window->JobThreadAlive());

    // Taken out and put back: another job.
    m_system.Unmount(mp);
    m_clock.Advance(kDetect);
    EXPECT_TRUE(window->CardDir().empty());
    Insert();
    m_clock.Advance(kDetect);
    EXPECT_TRUE(window->JobThreadAlive());
    ASSERT_TRUE(WaitUntil([&] { return JobOver(*window); }));
    EXPECT_EQ(m_jobs, 2);
}

TEST_F(PanelWindowTest, ManualModeStartsNothingOnInsertion) {
    WriteSettings(Ini(/*autoStart=*/1, /*autoDetect=*/0, /*autoQuit=*/0));
    auto window = OpenWindow();
    Insert();
    m_clock.Advance(3 * kDetect);
    EXPECT_EQ(m_polls, 3);
    EXPECT_FALSE(window->JobThreadAlive());
    EXPECT_TRUE(window->CardDir().empty());
}

TEST_F(PanelWindowTest, AutoQuitClosesOneAndAHalfSecondsAfterItsNoticeFollowingAJob) {
    bool closed = false;
    auto window = OpenAutoQuitWindow(closed);
    window->OnExecute();
    ASSERT_TRUE(window->Running());
    // The job's end: its final message shown (running is set again meanwhile) and its thread out.
    ASSERT_TRUE(WaitUntil([&] { return JobOver(*window); }));
    EXPECT_TRUE(m_messages.empty()) << "blinks instead of a message box";
    m_clock.Advance(WindowTimers::kAutoQuitNoticePeriod + WindowTimers::kAutoQuitPeriod - 1);
    QApplication::processEvents();
    EXPECT_FALSE(closed);
    m_clock.Advance(1);
    QApplication::processEvents();  // the close request is posted, as the close box's is
    EXPECT_TRUE(closed);
}

TEST_F(PanelWindowTest, AutoQuitWaitsForAJobStartedInBetween) {
    bool closed = false;
    auto window = OpenAutoQuitWindow(closed);
    window->OnExecute();
    ASSERT_TRUE(WaitUntil([&] { return JobOver(*window); }));
    // The announcement is over and the closing timer runs when the next job starts.
    m_clock.Advance(WindowTimers::kAutoQuitNoticePeriod);
    ASSERT_TRUE(window->Timers()->IsActive(WindowTimers::kAutoQuit));

    bool duringJob = false;
    QObject::connect(window.get(), &QDialog::finished,
                     [&] { duringJob = window->Running() || window->JobThreadAlive(); });
    test::HeldJob held;
    window->SetJobFunction(held.Function());
    window->OnExecute();
    ASSERT_TRUE(window->Running());
    m_clock.Advance(2 * WindowTimers::kAutoQuitPeriod);  // two closing ticks during the job
    QApplication::processEvents();
    EXPECT_FALSE(closed) << "closed during a job";
    held.release.set_value();
    ASSERT_TRUE(WaitUntil([&] { return JobOver(*window); }));
    m_clock.Advance(WindowTimers::kAutoQuitPeriod);
    ASSERT_TRUE(WaitUntil([&] { return closed; }, 1000));
    EXPECT_FALSE(duringJob);
    EXPECT_TRUE(m_messages.empty()) << "no close was asked for during the job (it is refused)";
    EXPECT_EQ(held.runs, 1);
}

TEST_F(PanelWindowTest, TheJobsDisplayCallsReachThePanelsViews) {
    WriteSettings(Ini(/*autoStart=*/0, /*autoDetect=*/1, /*autoQuit=*/0));
    auto window = OpenWindow();
    ProgressPanel* panel = window->Panel();
    ASSERT_NE(panel, nullptr);
    auto* counter = qobject_cast<SurfaceView*>(window->Controls().counterPanel);
    auto* bar = qobject_cast<SurfaceView*>(window->Controls().progressPanel);
    auto* strip = qobject_cast<SurfaceView*>(window->Controls().strip);
    ASSERT_TRUE(counter && bar && strip);
    EXPECT_EQ(panel->Strip().ClientSize(), strip->ClientSize());

    JobObserver& display = window->Display();
    display.SetRemaining(7);
    const QImage digits = counter->Shown();
    EXPECT_EQ(digits.copy(44, 4, 20, 32), panel->CounterImage().copy(44, 4, 20, 32));
    EXPECT_NE(digits.copy(44, 4, 20, 32), digits.copy(4, 4, 20, 32)) << "7 beside a blank";

    display.SetRunning(true);
    display.SetGaugeTarget(50);
    m_clock.Advance(10 * 45);  // timer 102 eases
    EXPECT_GT(panel->Gauge().shown, 10);
    const QImage shown = bar->Shown();
    const QColor pulse = shown.pixelColor(3, shown.height() / 2);
    EXPECT_GT(pulse.blue(), 200);  // hue 295 at any pulse: blue full, green low
    EXPECT_LT(pulse.green(), 110);
    display.SetRunning(false);

    StripEntry entry;
    entry.kind = StripEntry::Kind::kFile;
    entry.height = 40;
    display.AddStripEntry(entry);
    m_clock.Advance(40 * 45);
    EXPECT_EQ(panel->Strip().Pending(), 0) << "timer 101 scrolls it in";
    const QImage visible = strip->Shown();
    EXPECT_EQ(visible.pixelColor(visible.width() / 2, visible.height() - 20),
              QColor(0x40, 0x40, 0x80));
}

}  // namespace
}  // namespace tavio
