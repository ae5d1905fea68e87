#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "ui/timer_clock.h"

namespace tavio::test {

// A timer clock that moves only when the test says: Advance runs every tick that falls due, in
// the order of their times (ties in the order of the timers' numbers), as Qt's timers would on
// an idle window's thread.
class FakeTimerClock : public TimerClock {
public:
    void Start(int id, int period, std::function<void()> tick) override {
        m_timers[id] = Timer{period, m_now + period, std::move(tick)};
    }
    void Stop(int id) override { m_timers.erase(id); }
    int Period(int id) const override {
        const auto it = m_timers.find(id);
        return it == m_timers.end() ? -1 : it->second.period;
    }

    std::int64_t Now() const { return m_now; }
    // Moves the time on by `ms`, ticking every timer that falls due meanwhile.
    void Advance(std::int64_t ms) {
        const std::int64_t end = m_now + ms;
        for (;;) {
            auto due = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
                if (it->second.next <= end &&
                    (due == m_timers.end() || it->second.next < due->second.next))
                    due = it;
            if (due == m_timers.end()) break;
            m_now = due->second.next;
            due->second.next += due->second.period;
            // A copy: the tick may stop or restart its own timer.
            const std::function<void()> tick = due->second.tick;
            tick();
        }
        m_now = end;
    }

private:
    struct Timer {
        int period = 0;
        std::int64_t next = 0;
        std::function<void()> tick;
    };
    std::int64_t m_now = 0;
    std::map<int, Timer> m_timers;
};

}  // namespace tavio::test
