#pragma once

#include <memory>

#include "ui/window_timers.h"

namespace tavio {

class CTavioDlg;

// The main window's timers 101 to 106 and what each tick does to the window, on a clock of the
// window's (Qt's timers unless a test hands its own).
class MainTimers {
public:
    MainTimers(CTavioDlg& window, TimerClock* clock);
    ~MainTimers();

    // Step 13 and after the options: the periods from the settings.
    void Restart() { m_timers.RestartTimers(); }
    // The end of a job with b_autoquit.
    void StartAutoQuit() { m_timers.StartAutoQuit(); }
    WindowTimers& Timers() { return m_timers; }

private:
    std::unique_ptr<TimerHost> m_host;
    std::unique_ptr<QtTimerClock> m_ownClock;
    WindowTimers m_timers;
};

}  // namespace tavio
