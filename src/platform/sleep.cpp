#include "platform/sleep.h"

#include <thread>
#include <utility>

namespace tavio {
namespace {

Sleeper& InstalledSleeper() {
    static Sleeper sleeper;
    return sleeper;
}

}  // namespace

void SleepFor(std::chrono::milliseconds duration) {
    const Sleeper& sleeper = InstalledSleeper();
    if (sleeper) {
        sleeper(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

Sleeper SetSleeper(Sleeper sleeper) {
    return std::exchange(InstalledSleeper(), std::move(sleeper));
}

}  // namespace tavio
