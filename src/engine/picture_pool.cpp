#include "engine/picture_pool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/environment.h"
#include "platform/usable_cores.h"

namespace tavio {

PicturePool::PicturePool(std::vector<bool> wanted, Prepare prepare, int threads, int window,
                         const std::atomic<bool>* cancel, PoolMemory memory)
    : m_prepare(std::move(prepare)),
      m_cancel(cancel),
      m_window(std::max(1, window)),
      m_memory(std::move(memory)) {
    m_slots.resize(wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i)
        m_slots[i].state = wanted[i] ? State::kWaiting : State::kNone;
    m_next = NextWaiting(0);
    for (int t = 1; t < threads; ++t)
        m_helpers.emplace_back([this] { Work(); });
}

PicturePool::~PicturePool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_work.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

int PicturePool::NextWaiting(int from) const {
    const int n = static_cast<int>(m_slots.size());
    while (from < n && m_slots[static_cast<std::size_t>(from)].state != State::kWaiting)
        ++from;
    return from;
}

bool PicturePool::ReadyAfterLocked(int index) const {
    for (int i = index + 1; i < m_next; ++i)
        if (m_slots[static_cast<std::size_t>(i)].state == State::kDone) return true;
    return false;
}

std::uint64_t PicturePool::BytesOf(int index) const {
    const auto k = static_cast<std::size_t>(index);
    return k < m_memory.bytes.size() ? m_memory.bytes[k] : 0;
}

bool PicturePool::Startable() const {
    if (m_next >= static_cast<int>(m_slots.size()) || m_next >= m_reached + m_window ||
        (m_cancel && m_cancel->load()))
        return false;
    return m_memory.limit == 0 || m_held == 0 || m_held + BytesOf(m_next) <= m_memory.limit;
}

PicturePool::Slot& PicturePool::StartLocked(int index) {
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    slot.state = State::kRunning;
    m_next = NextWaiting(index + 1);
    ++m_started;
    m_held += BytesOf(index);
    m_peak = std::max(m_peak, m_held);
    return slot;
}

void PicturePool::LeaveLocked(int index, Slot& slot) {
    slot.state = State::kGone;
    slot.result.reset();
    m_held -= BytesOf(index);
    m_work.notify_all();
}

void PicturePool::RunLocked(std::unique_lock<std::mutex>& lock, std::vector<std::uint8_t>& buffer) {
    const int index = m_next;
    Slot& slot = StartLocked(index);
    lock.unlock();
    PreparedPictures result = m_prepare(index, buffer);
    lock.lock();
    if (index >= m_reached) {
        slot.result = std::move(result);
        slot.state = State::kDone;
    } else {
        LeaveLocked(index, slot);  // the loop passed it by
    }
    m_done.notify_all();
}

void PicturePool::Work() {
    std::vector<std::uint8_t> buffer;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_stop && !Startable()) {
            // An idle helper holds no file's bytes: memory is bounded by the files under way.
            std::vector<std::uint8_t>().swap(buffer);
            m_work.wait(lock, [this] { return m_stop || Startable(); });
        }
        if (m_stop) return;
        RunLocked(lock, buffer);
    }
}

void PicturePool::ReachLocked(int index) {
    if (index <= m_reached) return;
    const int end = std::min(index, static_cast<int>(m_slots.size()));
    for (int i = m_reached; i < end; ++i) {
        Slot& slot = m_slots[static_cast<std::size_t>(i)];
        if (slot.state == State::kWaiting) slot.state = State::kGone;
        if (slot.state == State::kDone) LeaveLocked(i, slot);
    }
    m_reached = index;
    m_next = NextWaiting(std::max(m_next, index));
    m_work.notify_all();
}

void PicturePool::Reach(int index) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ReachLocked(index);
}

std::optional<PreparedPictures> PicturePool::Take(int index) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (index < m_reached || index >= static_cast<int>(m_slots.size())) return std::nullopt;
    ReachLocked(index);
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    if (slot.state == State::kWaiting) {
        StartLocked(index);
        lock.unlock();
        PreparedPictures result = m_prepare(index, m_own_buffer);
        lock.lock();
        LeaveLocked(index, slot);
        return result;
    }
    // A helper is on this file: rather than idle, the loop prepares a file ahead meanwhile, while
    // the helpers have none ready beyond it (otherwise one helper and the loop would only take
    // turns, never both compute at once). When they are ahead, the loop waits: its own work is
    // copying, and a decode of its own would hold up the copies.
    while (slot.state == State::kRunning) {
        if (Startable() && !ReadyAfterLocked(index))
            RunLocked(lock, m_own_buffer);
        else
            m_done.wait(lock);
    }
    if (slot.state != State::kDone) return std::nullopt;
    std::optional<PreparedPictures> result = std::move(slot.result);
    LeaveLocked(index, slot);
    return result;
}

int PicturePool::Started() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

std::uint64_t PicturePool::PeakBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

int PreparationThreads() {
    if (const std::optional<std::string> value = GetEnvironment("TAVIO_PREP_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(value->c_str(), &end, 10);
        if (end != value->c_str() && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
    }
    return UsableCores();
}

std::uint64_t PreparationBytes(std::uint64_t file_size) {
    // An eighth-scale decode of a camera JPEG holds about a tenth of the file's size in pixels,
    // and the decoder's tables and rows about 1 MiB.
    return file_size + file_size / 8 + (std::uint64_t{1} << 20);
}

}  // namespace tavio
