#include "engine/job_observer.h"

#include <chrono>

#include "platform/sleep.h"

namespace tavio {

void BlinkStatusText(JobObserver& observer, const std::string& message, int times) {
    using std::chrono::milliseconds;
    for (int i = 0; i < times; ++i) {
        observer.SetStatusText("");
        SleepFor(milliseconds(70));
        observer.SetStatusText(message);
        SleepFor(milliseconds(500));
    }
}

std::string FailurePaths(const JobFailure& failure) {
    if (failure.source.empty() || failure.source == failure.path) return failure.path;
    return failure.source + " -> " + failure.path;
}

const char* FailureStepName(FailureStep step) {
    switch (step) {
        case FailureStep::kCopy:
            return "copy failed";
        case FailureStep::kFurtherCopy:
            return "further copy failed";
        case FailureStep::kDeletion:
            return "original not deleted";
        case FailureStep::kRotation:
            return "not turned upright";
        case FailureStep::kThumbnail:
            return "thumbnail not written";
        case FailureStep::kFolderCreation:
            return "folder not created";
        case FailureStep::kUnreadableSource:
            return "source folder unreadable";
        case FailureStep::kMissingSource:
            return "source folder missing";
        case FailureStep::kExport:
            return "not exported";
        case FailureStep::kVerification:
            return "copy not verified";
        case FailureStep::kNotReplaced:
            return "not replaced";
        case FailureStep::kHistory:
            return "import history unavailable";
    }
    return "failed";
}

}  // namespace tavio
