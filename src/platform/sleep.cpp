#include "platform/sleep.h"

#include <thread>

namespace tavio {

void SleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace tavio
