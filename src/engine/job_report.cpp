#include "engine/job_report.h"

#include "platform/error_text.h"

namespace tavio {

void JobReport::Fail(FailureStep step, const std::string& path, const std::string& reason,
                     int error, const std::string& source) {
    JobFailure failure{step, path, reason, error, source};
    m_observer.ReportFailure(failure);
    m_failures.push_back(std::move(failure));
}

void JobReport::FailWithError(FailureStep step, const std::string& path, int error,
                              const std::string& source) {
    Fail(step, path, SystemErrorText(error), error, source);
}

}  // namespace tavio
