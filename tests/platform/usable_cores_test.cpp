#include "platform/usable_cores.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>
#include <vector>

namespace tavio {
namespace {

TEST(UsableCoresTest, CountsTheCpusOfTheAffinityMask) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) cpus.push_back(c);
    EXPECT_EQ(UsableCores(), static_cast<int>(cpus.size()));

    // A thread of its own narrows its mask (taskset's effect), leaving the test's as it was.
    std::vector<int> seen;
    std::thread([&] {
        for (std::size_t keep = 1; keep <= cpus.size() && keep <= 3; ++keep) {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t k = 0; k < keep; ++k)
                CPU_SET(cpus[k], &some);
            if (::sched_setaffinity(0, sizeof some, &some) != 0) return;
            seen.push_back(UsableCores());
        }
    }).join();
    const std::vector<int> expected = [&] {
        std::vector<int> e;
        for (int keep = 1; keep <= static_cast<int>(cpus.size()) && keep <= 3; ++keep)
            e.push_back(keep);
        return e;
    }();
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace tavio
