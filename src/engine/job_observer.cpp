#include "engine/job_observer.h"

#include <chrono>
#include <thread>

namespace tavio {

void BlinkStatusText(JobObserver& observer, const std::string& message, int times) {
    using std::chrono::milliseconds;
    for (int i = 0; i < times; ++i) {
        observer.SetStatusText("");
        std::this_thread::sleep_for(milliseconds(70));
        observer.SetStatusText(message);
        std::this_thread::sleep_for(milliseconds(500));
    }
}

}  // namespace tavio
