#pragma once

#include <string>
#include <vector>

#include "engine/dcim_list.h"
#include "engine/file_outcome.h"
#include "engine/job_context.h"
#include "engine/job_observer.h"
#include "engine/job_texts.h"

namespace tavio {

struct JobSettings;

// How a job ended.
struct JobOutcome {
    bool cancelled = false;
    JobCounters counters;            // counted from `files`
    std::vector<FileOutcome> files;  // what became of each file of the list
    int file_count = 0;
    double total_bytes = 0;
    double copied_bytes = 0;
    double written_bytes = 0;  // of the files with a copy in place, the partly copied too
    int eject_result = -1;     // -1 nothing ejected, 0 all ejected, n failures
    // The status text of a finished job (text 117 and additions); for a cancelled job what was
    // done up to the cancel, which the job itself does not show.
    std::string summary;
    std::string final_message;         // the message shown at the end (texts 120..124 or 126)
    std::vector<JobFailure> failures;  // every failure reported, in order
    int lookup_hashes = 0;             // source files hashed to look them up in the import history
};

// The source string of a job that is not a drop: carddir in automatic mode, indir in manual
// mode, else empty (nothing is collected).
std::string JobSourceString(const JobSettings& settings, const JobSources& sources);

// Preparation, collection and naming (the job's first stages): fills `list` with the named and
// sorted files, feeding the status texts and the counter. False when a cancel came first (the
// list is then incomplete or unsorted). --plan and the confirmation use its result.
// Source folders that cannot be listed are reported to the observer and added to `failures`.
bool CollectAndName(const JobSettings& settings, const JobContext& context, CDcimList& list,
                    std::vector<JobFailure>* failures = nullptr);

// The plan rows of a named list: source folder, source name, first target folder, new name.
std::vector<PlanRow> PlanOf(const CDcimList& list);

// What StartJob does on the front end's thread before the worker starts: clears the cancel
// flag, so that a Cancel pressed after the last check of the previous job cannot stop this one.
void BeginJob(const JobContext& context);

// One copy job from its preparation to its summary (the worker thread's whole work), on its
// own copy of the settings taken when the job started; it writes no settings. The front end
// applies the outcome's copied_count to m_counter_odd and m_counter_byday on its own thread
// (CountFinishedJob). Clears the cancel flag on the cancel path.
JobOutcome CopyJobThread(JobSettings settings, const JobContext& context);

}  // namespace tavio
