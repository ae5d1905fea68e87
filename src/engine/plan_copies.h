#pragma once

#include <string>
#include <vector>

#include "engine/file_outcome.h"
#include "engine/job_observer.h"

namespace tavio {

class CDcimList;
struct JobSettings;

// One file of a dry run as the job would treat it: the clash decision taken against the output
// as it stands and the earlier files of the same plan.
struct PlannedCopy {
    PlanRow row;          // the source, the first target folder and the name the copy takes
    FileOutcome outcome;  // what the job will do with it, as the job's own record says it
    std::string detail;   // where a duplicate's or an import's copy is, why a copy would fail
    // "copy", "copy with a serial number", "replace the file there", "fail: " and why, or
    // "skip: " and why (PlanWords).
    std::string what;
    std::vector<std::string> further;  // output folders 2 to 16 it is copied into as well
};

// The plan of a named list (tavio-cli --plan). With m_SKIP_IMPORTED the import history at
// `history_path` is asked as the job asks it (never created by a plan); a history that cannot be
// used is told to `observer` and added to `failures`. The confirmation list shows the planned
// names instead (PlanOf): there the names are not yet decided.
// The words of a plan's row for its record.
std::string PlanWords(const PlannedCopy& copy);

std::vector<PlannedCopy> PlanCopies(const CDcimList& list, const JobSettings& settings,
                                    const std::string& history_path, JobObserver& observer,
                                    std::vector<JobFailure>& failures);

}  // namespace tavio
