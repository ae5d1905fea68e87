#include "engine/parallel_each.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/task_thread.h"

namespace tavio {
namespace {

// A tag per thread, new for every thread ever started (thread ids may be reused).
int ThreadTag() {
    static std::atomic<int> next{0};
    thread_local const int tag = next++;
    return tag;
}

TEST(ForEachInParallelTest, EveryIndexOnceForCallersAtOnceOnThreadsThatLast) {
    constexpr int kHelpers = 3;
    std::mutex mutex;
    std::set<int> helper_tags;
    const auto call = [&](std::size_t count, std::vector<int>& runs) {
        const int caller = ThreadTag();
        ForEachInParallel(count, kHelpers + 1, [&](std::size_t i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++runs[i];
            const int tag = ThreadTag();
            const std::lock_guard<std::mutex> lock(mutex);
            if (tag != caller) helper_tags.insert(tag);
        });
    };
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{40}}) {
        SCOPED_TRACE(count);
        for (int round = 0; round < 10; ++round) {
            // Two callers at once (a job's checker and its deleter).
            std::vector<int> a(count, 0), b(count + 3, 0);
            std::thread other([&] { call(b.size(), b); });
            call(a.size(), a);
            other.join();
            EXPECT_EQ(a, std::vector<int>(a.size(), 1));
            EXPECT_EQ(b, std::vector<int>(b.size(), 1));
        }
    }
    // The same few helpers served all 80 calls.
    EXPECT_LE(helper_tags.size(), 2u * kHelpers);
    EXPECT_GE(helper_tags.size(), 1u);
}

TEST(TaskThreadTest, RunsTasksInTurnOnOneThreadAndFinishesTheLastBeforeItGoes) {
    std::vector<int> order;
    std::set<int> tags;
    std::atomic<bool> last_done{false};
    {
        TaskThread thread;
        for (int k = 0; k < 5; ++k) {
            thread.Run([&, k] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                order.push_back(k);  // one task at a time: no lock needed
                tags.insert(ThreadTag());
            });
        }
        thread.Wait();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
        thread.Run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            last_done = true;
        });
    }
    EXPECT_TRUE(last_done);
    EXPECT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags.count(ThreadTag()), 0u);  // not the caller's
}

}  // namespace
}  // namespace tavio
