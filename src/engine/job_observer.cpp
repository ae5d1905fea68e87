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

const char* FailureStepName(FailureStep step) {
    switch (step) {
        case FailureStep::kCopy:
            return "copy";
        case FailureStep::kFurtherCopy:
            return "further copy";
        case FailureStep::kDeletion:
            return "deletion of the original";
        case FailureStep::kRotation:
            return "rotation";
        case FailureStep::kThumbnail:
            return "thumbnail";
        case FailureStep::kFolderCreation:
            return "folder creation";
        case FailureStep::kUnreadableSource:
            return "unreadable source folder";
        case FailureStep::kMissingSource:
            return "missing source folder";
        case FailureStep::kExport:
            return "export file";
    }
    return "step";
}

}  // namespace tavio
