#include "support/fake_time.h"

namespace tavio::test {

void FakeTime::Sleep(std::chrono::milliseconds wait) {
    {
        const std::lock_guard lock(m_mutex);
        m_waits.push_back(wait);
    }
    Advance(wait);
    if (on_sleep) on_sleep(wait);
}

std::vector<std::chrono::milliseconds> FakeTime::Waits() const {
    const std::lock_guard lock(m_mutex);
    return m_waits;
}

}  // namespace tavio::test
