#include "engine/parallel_each.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace tavio {

void ForEachInParallel(std::size_t count, int threads,
                       const std::function<void(std::size_t index)>& work) {
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;)
            work(i);
    };
    const std::size_t helpers = std::min(count, static_cast<std::size_t>(std::max(threads, 1))) - 1;
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (std::size_t k = 0; k < helpers; ++k) {
        try {
            pool.emplace_back(drain);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer do the same work
        }
    }
    drain();
    for (std::thread& t : pool)
        t.join();
}

}  // namespace tavio
