#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/local_time.h"
#include "platform/sleep.h"

namespace tavio::test {

// Time for the code under test that takes no real time: a clock that stands still until the
// test or a sleep moves it, and a sleeper that records each wait and moves the clock on by it.
class FakeTime {
public:
    explicit FakeTime(std::int64_t seconds = 1'700'000'000) : m_now_ms(seconds * 1000) {}

    // What the job's context takes (JobContext::clock, JobContext::sleeper).
    Clock clock() {
        return [this] { return Now(); };
    }
    Sleeper sleeper() {
        return [this](std::chrono::milliseconds wait) { Sleep(wait); };
    }

    std::int64_t Now() const { return m_now_ms.load() / 1000; }
    void Advance(std::chrono::milliseconds by) { m_now_ms += by.count(); }
    void Sleep(std::chrono::milliseconds wait);
    std::vector<std::chrono::milliseconds> Waits() const;

    // Called with each wait once it is recorded, on the thread that waits.
    std::function<void(std::chrono::milliseconds)> on_sleep;

private:
    std::atomic<std::int64_t> m_now_ms;
    mutable std::mutex m_mutex;
    std::vector<std::chrono::milliseconds> m_waits;
};

}  // namespace tavio::test
