#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/card_ejector.h"
#include "engine/dcim_list.h"
#include "engine/job_observer.h"

namespace tavio {

struct JobSettings;

// What one job counted, all 0 at the start of its copy phase.
struct JobCounters {
    unsigned copied_count = 0;
    unsigned deleted_count = 0;  // originals really deleted, after their copies were on disk
    unsigned thumb_count = 0;
    unsigned rotated_count = 0;
    unsigned error_count = 0;
    unsigned serial_count = 0;
    unsigned thumb_serial_count = 0;
    unsigned skip_count = 0;
};

// Where a job takes its files from.
struct JobSources {
    // Drop mode (m_droppedCount not 0): the dropped paths, in drop order.
    std::vector<std::string> dropped;
    // The detected card folders (carddir), used when b_auto_detect is set.
    std::string carddir;
    bool DropMode() const { return !dropped.empty(); }
};

// Everything a job needs besides the settings. The flag and the two interfaces must outlive
// the job.
struct JobContext {
    JobSources sources;
    std::atomic<bool>* cancel = nullptr;  // m_cancel: set by the front end, cleared by the job
    JobObserver* observer = nullptr;
    CardEjector* ejector = nullptr;  // nullptr ejects nothing (-1)
    std::string program_folder;      // where the rotation tool lives, ending in "/"
};

// How a job ended.
struct JobOutcome {
    bool cancelled = false;
    JobCounters counters;
    int file_count = 0;
    double total_bytes = 0;
    double copied_bytes = 0;
    int eject_result = -1;      // -1 nothing ejected, 0 all ejected, n failures
    std::string summary;        // the status text of a finished job (text 117 and additions)
    std::string final_message;  // the message shown at the end (texts 120..124 or 126)
};

// The source string of a job that is not a drop: carddir in automatic mode, indir in manual
// mode, else empty (nothing is collected).
std::string JobSourceString(const JobSettings& settings, const JobSources& sources);

// Preparation, collection and naming (the job's first stages): fills `list` with the named and
// sorted files, feeding the status texts and the counter. False when a cancel came first (the
// list is then incomplete or unsorted). --plan and the confirmation use its result.
bool CollectAndName(const JobSettings& settings, const JobContext& context, CDcimList& list);

// The plan rows of a named list: source folder, source name, first target folder, new name.
std::vector<PlanRow> PlanOf(const CDcimList& list);

// One copy job from its preparation to its summary (the worker thread's whole work). Reads the
// settings and, at the end of the copy loop, adds to m_counter_odd and m_counter_byday. Clears
// the cancel flag on the cancel path.
JobOutcome CopyJobThread(JobSettings& settings, const JobContext& context);

}  // namespace tavio
