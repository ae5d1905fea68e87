#include "ui/timer_clock.h"

#include <QTimer>

namespace tavio {

void QtTimerClock::Start(int id, int period, std::function<void()> tick) {
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
    }
    timer->disconnect();
    connect(timer, &QTimer::timeout, this, std::move(tick));
    timer->start(period);
}

void QtTimerClock::Stop(int id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) it->second->stop();
}

int QtTimerClock::Period(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive() ? it->second->interval() : -1;
}

}  // namespace tavio
