#pragma once

#include <string>
#include <vector>

#include "engine/job_observer.h"
#include "engine/job_texts.h"

namespace tavio {

// What every step of a job may add to: its failures, each told to the front end as it happens
// and kept for the outcome, and the counters of the summary. The steps take their other inputs
// as values and answer their results; this is the one thing they share.
class JobReport {
public:
    JobReport(JobObserver& observer, std::vector<JobFailure>& failures)
        : m_observer(observer), m_failures(failures) {}

    void Fail(FailureStep step, const std::string& path, const std::string& reason, int error = 0);
    // The system's error number as the failure's reason.
    void FailWithError(FailureStep step, const std::string& path, int error);

    JobCounters counters;
    double copied_bytes = 0;  // of the files counted as copied
    int lookup_hashes = 0;    // source files hashed to look them up in the import history

private:
    JobObserver& m_observer;
    std::vector<JobFailure>& m_failures;
};

}  // namespace tavio
