#include "ui/window_timers.h"

#include <algorithm>

#include "app/settings.h"

namespace tavio {

WindowTimers::WindowTimers(TimerHost& host, TimerClock& clock) : host_(host), clock_(clock) {}

WindowTimers::~WindowTimers() {
    for (int id = kStripScroll; id <= kAutoQuit; ++id)
        clock_.Stop(id);
}

void WindowTimers::Start(int id, int period) {
    clock_.Start(id, std::max(period, kMinimumPeriod), [this, id] { Tick(id); });
}

void WindowTimers::Stop(int id) {
    clock_.Stop(id);
}

bool WindowTimers::IsActive(int id) const {
    return clock_.Period(id) >= 0;
}

int WindowTimers::Period(int id) const {
    return clock_.Period(id);
}

void WindowTimers::RestartTimers() {
    const JobSettings& s = host_.TimerSettings();
    Start(kStripScroll, s.m_picbar_time);
    Start(kGaugeEasing, s.m_picbar_time);
    Start(kCardDetection, s.m_detect_time);
    Start(kSceneFrame, s.m_gl_time);
}

void WindowTimers::StartAutoQuit() {
    Start(kAutoQuitNotice, kAutoQuitNoticePeriod);
}

bool WindowTimers::TryAutoStart() {
    if (!host_.NewCardPresent()) return false;
    host_.ShowCaption("AUTOSTART");
    host_.ShowNormalAndPaint();
    host_.Execute();
    return true;
}

void WindowTimers::Tick(int id) {
    if (probe_) probe_(id);
    const JobSettings& s = host_.TimerSettings();
    switch (id) {
        case kStripScroll:
            host_.StripTick();
            break;
        case kGaugeEasing:
            host_.GaugeTick();
            break;
        case kCardDetection:
            if (!s.b_auto_detect || host_.JobRunning()) break;
            host_.RefreshAndShowCards();
            if (s.b_auto_start && TryAutoStart()) host_.BringToFront();
            break;
        case kSceneFrame:
            host_.DrawSceneFrame();
            break;
        case kAutoQuitNotice:
            if (!host_.JobRunning() && s.b_autoquit) {
                host_.ShowCaption("AUTOQUIT");
                Start(kAutoQuit, kAutoQuitPeriod);
            }
            Stop(kAutoQuitNotice);  // ticks once, whatever it found
            break;
        case kAutoQuit:
            // Keeps ticking without effect while a job runs or auto-quit was switched off.
            if (!host_.JobRunning() && s.b_autoquit) host_.RequestClose();
            break;
        default:
            break;
    }
}

}  // namespace tavio
