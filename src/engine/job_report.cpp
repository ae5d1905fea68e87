#include "engine/job_report.h"

#include <utility>

namespace tavio {

void JobReport::Fail(FailureStep step, const std::string& path, Reason why, int error,
                     const std::string& source) {
    JobFailure failure{step, path, why.English(), error, source, std::move(why)};
    m_observer.ReportFailure(failure);
    m_failures.push_back(std::move(failure));
}

void JobReport::Fail(FailureStep step, const std::string& path, const std::string& reason,
                     int error, const std::string& source) {
    Fail(step, path, Reason::Given(reason), error, source);
}

void JobReport::FailWithError(FailureStep step, const std::string& path, int error,
                              const std::string& source) {
    Fail(step, path, Reason::SystemError(error), error, source);
}

}  // namespace tavio
