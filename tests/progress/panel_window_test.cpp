// The main window with its panel and timers: automatic start on a card inserted while it runs
// (on a fake system root), automatic quit after a job, and the displays during a job.

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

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
            if (m_jobDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(m_jobDelayMs));
            return CopyJobThread(settings, context);
        });
        window->OnInitDialog();
        window->show();
        window->Timers()->SetTickProbe([this](int id) {
            if (id == WindowTimers::kCardDetection) ++m_polls;
            if (id == WindowTimers::kAutoQuitNotice)
                m_autoQuitNoticed = std::chrono::steady_clock::now().time_since_epoch().count();
        });
        return window;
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
    test::FakeSystem m_system;
    test::FakeSystem::Volume m_card{
        test::FakeSystem::Kind::kUsbRemovable, "sdb", "sdb1", 8, 17, "CARD"};
    std::atomic<int> m_jobs{0};
    int m_polls = 0;
    std::atomic<int> m_jobDelayMs{0};
    // When the auto-quit notice ticked (steady clock ticks): the closing timer starts there, after
    // the job asked for it, however late the test's polling sees the end. (The job asks before
    // its function returns, so that return is no lower bound.)
    std::atomic<std::chrono::steady_clock::rep> m_autoQuitNoticed{0};
};

TEST_F(PanelWindowTest, ACardInsertedWhileTheWindowRunsStartsOneJobAndRaisesTheWindow) {
    WriteSettings(Ini(/*autoStart=*/1, /*autoDetect=*/1, /*autoQuit=*/0));
    auto window = OpenWindow();
    ASSERT_TRUE(WaitUntil([&] { return m_polls >= 1; }, 5000));
    EXPECT_EQ(m_jobs, 0);
    window->showMinimized();

    const std::string mp = Insert();
    const int pollsBefore = m_polls;
    ASSERT_TRUE(WaitUntil([&] { return m_jobs >= 1; }, 5 * kDetect));
    EXPECT_EQ(m_polls, pollsBefore + 1) << "started at the first poll after the insertion";
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return !window->Running() && !window->JobThreadAlive(); }));
    EXPECT_TRUE(fs::exists(m_home / "out")) << "the job copied the card";

    // The same card staying in starts nothing more.
    const int polls = m_polls;
    ASSERT_TRUE(WaitUntil([&] { return m_polls >= polls + 2; }, 4 * kDetect));
    EXPECT_EQ(m_jobs, 1);

    // Taken out and put back: another job.
    m_system.Unmount(mp);
    const int removed = m_polls;
    ASSERT_TRUE(WaitUntil([&] { return m_polls >= removed + 1; }, 3 * kDetect));
    EXPECT_TRUE(window->CardDir().empty());
    Insert();
    ASSERT_TRUE(WaitUntil([&] { return m_jobs >= 2; }, 3 * kDetect));
    ASSERT_TRUE(WaitUntil([&] { return !window->Running() && !window->JobThreadAlive(); }));
}

TEST_F(PanelWindowTest, ManualModeStartsNothingOnInsertion) {
    WriteSettings(Ini(/*autoStart=*/1, /*autoDetect=*/0, /*autoQuit=*/0));
    auto window = OpenWindow();
    Insert();
    ASSERT_TRUE(WaitUntil([&] { return m_polls >= 3; }, 6 * kDetect));
    EXPECT_EQ(m_jobs, 0);
    EXPECT_TRUE(window->CardDir().empty());
}

TEST_F(PanelWindowTest, AutoQuitClosesAboutOneAndAHalfSecondsAfterAJob) {
    bool closed = false;
    auto window = OpenAutoQuitWindow(closed);
    window->OnExecute();
    ASSERT_TRUE(window->Running());
    // The job's end: its final message shown (running is set again meanwhile) and its thread out.
    ASSERT_TRUE(WaitUntil([&] { return !window->Running() && !window->JobThreadAlive(); }));
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    EXPECT_TRUE(m_messages.empty()) << "blinks instead of a message box";
    ASSERT_TRUE(WaitUntil([&] { return closed; }, 5000));
    ASSERT_NE(m_autoQuitNoticed.load(), 0) << "closed without the auto-quit notice";
    const std::chrono::steady_clock::duration sinceNotice =
        std::chrono::steady_clock::now().time_since_epoch() -
        std::chrono::steady_clock::duration(m_autoQuitNoticed.load());
    EXPECT_GE(sinceNotice, std::chrono::milliseconds(WindowTimers::kAutoQuitPeriod));
    EXPECT_LE(sinceEnd.elapsed(), 3500);  // generous: the machine is shared
}

TEST_F(PanelWindowTest, AutoQuitWaitsForAJobStartedInBetween) {
    bool closed = false;
    auto window = OpenAutoQuitWindow(closed);
    window->OnExecute();
    ASSERT_TRUE(WaitUntil([&] { return !window->Running() && !window->JobThreadAlive(); }));
    ASSERT_FALSE(closed);
    // The announcement is over and the closing timer runs when the next job starts.
    ASSERT_TRUE(
        WaitUntil([&] { return window->Timers()->IsActive(WindowTimers::kAutoQuit); }, 1000));

    bool duringJob = false;
    QObject::connect(window.get(), &QDialog::finished,
                     [&] { duringJob = window->Running() || window->JobThreadAlive(); });
    m_jobDelayMs = 2500;  // longer than the whole auto-quit delay
    QElapsedTimer sinceStart;
    sinceStart.start();
    window->OnExecute();
    ASSERT_TRUE(window->Running());
    ASSERT_TRUE(WaitUntil([&] { return closed; }, 12000));
    EXPECT_FALSE(duringJob) << "closed during a job";
    EXPECT_TRUE(m_messages.empty()) << "no close was asked for during the job (it is refused)";
    EXPECT_GE(sinceStart.elapsed(), 2500);
    EXPECT_EQ(m_jobs, 2);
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
    ASSERT_TRUE(WaitUntil([&] { return panel->Gauge().shown > 10; }, 3000)) << "timer 102 eases";
    const QImage shown = bar->Shown();
    const QColor pulse = shown.pixelColor(3, shown.height() / 2);
    EXPECT_GT(pulse.blue(), 200);  // hue 295 at any pulse: blue full, green low
    EXPECT_LT(pulse.green(), 110);
    display.SetRunning(false);

    StripEntry entry;
    entry.kind = StripEntry::Kind::kFile;
    entry.height = 40;
    display.AddStripEntry(entry);
    ASSERT_TRUE(WaitUntil([&] { return panel->Strip().Pending() == 0; }, 3000))
        << "timer 101 scrolls it in";
    const QImage visible = strip->Shown();
    EXPECT_EQ(visible.pixelColor(visible.width() / 2, visible.height() - 20),
              QColor(0x40, 0x40, 0x80));
}

}  // namespace
}  // namespace tavio
