#include "ui/window_timers.h"

#include <algorithm>

#include "app/settings.h"

namespace tavio {

WindowTimers::WindowTimers(TimerHost& host, QObject* parent) : QObject(parent), host_(host) {}

void WindowTimers::Start(int id, int period) {
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, id] { Tick(id); });
    }
    timer->start(std::max(period, kMinimumPeriod));
}

void WindowTimers::Stop(int id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) it->second->stop();
}

bool WindowTimers::IsActive(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

int WindowTimers::Period(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive() ? it->second->interval() : -1;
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
