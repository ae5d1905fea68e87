#pragma once

#include <string>
#include <vector>

#include "engine/file_outcome.h"
#include "engine/job_observer.h"
#include "engine/job_texts.h"

namespace tavio {

// What every step of a job may add to: its failures, each told to the front end as it happens
// and kept for the outcome, and each file's record, from which the summary is counted. The steps
// take their other inputs as values and answer their results; this is the one thing they share.
class JobReport {
public:
    JobReport(JobObserver& observer, std::vector<JobFailure>& failures, int file_count = 0)
        : files(file_count), m_observer(observer), m_failures(failures) {}

    // `source`: the photo on the card the failure concerns, when it concerns one.
    void Fail(FailureStep step, const std::string& path, Reason why, int error = 0,
              const std::string& source = {});
    // A reason in words that are not the text table's (a library's message).
    void Fail(FailureStep step, const std::string& path, const std::string& reason, int error = 0,
              const std::string& source = {});
    // The system's error number as the failure's reason.
    void FailWithError(FailureStep step, const std::string& path, int error,
                       const std::string& source = {});

    FileOutcomes files;        // one record per file of the job's list
    double copied_bytes = 0;   // of the files counted as copied
    double written_bytes = 0;  // of the files with a copy in place (copied, or partly)
    int lookup_hashes = 0;     // source files hashed to look them up in the import history

private:
    JobObserver& m_observer;
    std::vector<JobFailure>& m_failures;
};

}  // namespace tavio
