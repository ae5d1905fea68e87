#include "engine/job_observer.h"

#include <chrono>

#include "platform/sleep.h"
#include "resources/own_texts.h"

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

int StepTextId(FailureStep step) {
    switch (step) {
        case FailureStep::kCopy:
            return kTextStepCopy;
        case FailureStep::kFurtherCopy:
            return kTextStepFurtherCopy;
        case FailureStep::kDeletion:
            return kTextStepDeletion;
        case FailureStep::kRotation:
            return kTextStepRotation;
        case FailureStep::kThumbnail:
            return kTextStepThumbnail;
        case FailureStep::kFolderCreation:
            return kTextStepFolderCreation;
        case FailureStep::kUnreadableSource:
            return kTextStepUnreadableSource;
        case FailureStep::kMissingSource:
            return kTextStepMissingSource;
        case FailureStep::kExport:
            return kTextStepExport;
        case FailureStep::kVerification:
            return kTextStepVerification;
        case FailureStep::kNotReplaced:
            return kTextStepNotReplaced;
        case FailureStep::kHistory:
            return kTextStepHistory;
    }
    return kTextStepCopy;
}

const char* FailureStepName(FailureStep step) {
    return EnglishOwnText(StepTextId(step));
}

}  // namespace tavio
