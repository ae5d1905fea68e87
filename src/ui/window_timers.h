#pragma once

#include <functional>
#include <string>

#include "ui/timer_clock.h"

namespace tavio {

struct JobSettings;

// What the main window's timers act on. The main window implements it; tests use a fake.
// Every call comes on the window's thread.
class TimerHost {
public:
    virtual ~TimerHost() = default;

    // The Job settings record (periods, b_auto_detect, b_auto_start, b_autoquit), read live.
    virtual const JobSettings& TimerSettings() const = 0;
    // m_running: a copy job runs.
    virtual bool JobRunning() const = 0;

    // Timer 101 and 102: one step of the strip scroll and of the gauge easing.
    virtual void StripTick() = 0;
    virtual void GaugeTick() = 0;
    // Timer 103: RefreshCardList(carddir) then ShowCardList.
    virtual void RefreshAndShowCards() = 0;
    // IsNewCardPresent(carddir, lastcarddir).
    virtual bool NewCardPresent() = 0;
    // Timer 104: one frame of the 3D scene.
    virtual void DrawSceneFrame() = 0;
    // A caption over the 3D scene ("AUTOSTART", "AUTOQUIT").
    virtual void ShowCaption(const std::string& caption) = 0;
    // Shows the window normally (restored when minimised) and paints it at once.
    virtual void ShowNormalAndPaint() = 0;
    // Execute (button 1001) as the command does it.
    virtual void Execute() = 0;
    // Brings the window to the foreground.
    virtual void BringToFront() = 0;
    // The same close request as the title bar's close button.
    virtual void RequestClose() = 0;
};

// The main window's timers 101 to 106, on the window's thread: strip scroll (101) and gauge
// easing (102) every m_picbar_time ms, card detection with automatic start (103) every
// m_detect_time ms, the 3D frame (104) every m_gl_time ms, and the auto-quit pair (105 once
// after 100 ms, then 106 every 1500 ms until the window closes).
class WindowTimers {
public:
    enum Id {
        kStripScroll = 101,
        kGaugeEasing = 102,
        kCardDetection = 103,
        kSceneFrame = 104,
        kAutoQuitNotice = 105,
        kAutoQuit = 106,
    };
    static constexpr int kAutoQuitNoticePeriod = 100;
    static constexpr int kAutoQuitPeriod = 1500;
    // Shorter periods act as this one, as window timers do (a 0 would spin the window's thread).
    static constexpr int kMinimumPeriod = 10;

    WindowTimers(TimerHost& host, TimerClock& clock);
    // Stops its timers: the clock may outlive it.
    ~WindowTimers();
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    // Starts 101 to 104 with their periods from the settings; running ones take the new period.
    void RestartTimers();
    // The end of a job with b_autoquit: timer 105 with a 100 ms period.
    void StartAutoQuit();

    // One tick of timer `id` (what its QTimer runs); other numbers do nothing.
    void Tick(int id);
    // The auto-start step of timer 103: when a new card is present, caption, show, Execute.
    bool TryAutoStart();

    // Called at the start of every tick with the timer's number (benchmarks time the ticks).
    void SetTickProbe(std::function<void(int id)> probe) { probe_ = std::move(probe); }

    bool IsActive(int id) const;
    // The period of timer `id` in ms, -1 when it does not exist.
    int Period(int id) const;

private:
    void Start(int id, int period);
    void Stop(int id);

    TimerHost& host_;
    TimerClock& clock_;
    std::function<void(int)> probe_;
};

}  // namespace tavio
