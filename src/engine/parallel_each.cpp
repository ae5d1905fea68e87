#include "engine/parallel_each.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tavio {

namespace {

// Helper threads kept for the whole process: a job's groups each sync, read back and delete
// their files in parallel, and starting threads afresh for every group cost more than a small
// file's copy. Several callers may share them at once; each call waits only for its own work.
class HelperThreads {
public:
    struct Batch {
        std::size_t count = 0;
        const std::function<void(std::size_t)>* work = nullptr;
        std::atomic<std::size_t> next{0};
        std::size_t wanted = 0;  // helpers asked for
        std::size_t joined = 0;  // helpers on it now or before
        std::size_t busy = 0;    // helpers on it now
    };

    static HelperThreads& Instance() {
        static HelperThreads threads;
        return threads;
    }

    ~HelperThreads() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    void Run(Batch& batch) {
        std::unique_lock<std::mutex> lock(m_mutex);
        Grow(batch.wanted);
        m_open.push_back(&batch);
        lock.unlock();
        m_work.notify_all();
        Drain(batch);
        lock.lock();
        m_open.remove(&batch);  // no helper joins it now
        m_done.wait(lock, [&] { return batch.busy == 0; });
    }

private:
    static void Drain(Batch& batch) {
        for (std::size_t i; (i = batch.next.fetch_add(1)) < batch.count;)
            (*batch.work)(i);
    }

    // Threads enough for `helpers` on one batch; fewer when no more are to be had.
    void Grow(std::size_t helpers) {
        while (m_threads.size() < helpers) {
            try {
                m_threads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                return;
            }
        }
    }

    Batch* Joinable() const {
        for (Batch* b : m_open)
            if (b->joined < b->wanted && b->next.load() < b->count) return b;
        return nullptr;
    }

    void Serve() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [this] { return m_stop || Joinable(); });
            if (m_stop) return;
            Batch& batch = *Joinable();
            ++batch.joined;
            ++batch.busy;
            lock.unlock();
            Drain(batch);
            lock.lock();
            if (--batch.busy == 0) m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::list<Batch*> m_open;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
};

}  // namespace

void ForEachInParallel(std::size_t count, int threads,
                       const std::function<void(std::size_t index)>& work) {
    if (count == 0) return;
    HelperThreads::Batch batch;
    batch.count = count;
    batch.work = &work;
    batch.wanted = std::min(count, static_cast<std::size_t>(std::max(threads, 1))) - 1;
    if (batch.wanted == 0) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    HelperThreads::Instance().Run(batch);
}

}  // namespace tavio
