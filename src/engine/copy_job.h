#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/card_ejector.h"
#include "engine/dcim_list.h"
#include "engine/job_observer.h"
#include "engine/job_texts.h"
#include "platform/drive_letters.h"
#include "resources/resource_library.h"

namespace tavio {

struct JobSettings;

// Where a job takes its files from.
struct JobSources {
    // Drop mode (m_droppedCount not 0): the dropped paths, in drop order.
    std::vector<std::string> dropped;
    // The detected card folders (carddir), used when b_auto_detect is set.
    std::string carddir;
    bool DropMode() const { return !dropped.empty(); }
};

// Everything a job needs besides the settings. The flags and the interfaces must outlive the
// job. The front end's facts are values taken when the job starts: the worker never asks the
// front end for them while it runs.
struct JobContext {
    JobSources sources;
    // m_cancel: set by the front end (Cancel, Ctrl-C), cleared by BeginJob and on the job's
    // cancel path.
    std::atomic<bool>* cancel = nullptr;
    // Set by a second interrupt (tavio-cli): the file in progress is abandoned half-way, its
    // original kept. Only together with `cancel`; nullptr when the front end has no such request.
    const std::atomic<bool>* abandon = nullptr;
    // m_confirmAnswer: -1 waiting, 0 stop, 1 continue. The job sets it to -1 before it asks the
    // front end to show the plan, so that a stale answer is never read and an early click is
    // never lost. Without it nobody can answer, and a plan to confirm is taken as refused.
    std::atomic<int>* confirm_answer = nullptr;
    JobObserver* observer = nullptr;
    CardEjector* ejector = nullptr;     // nullptr ejects nothing (-1)
    std::string program_folder;         // where the rotation tool lives, ending in "/"
    int strip_width = 64;               // the strip's client width: pictures are resampled to it
    bool wants_strip_pictures = true;   // false (a terminal) skips decoding the strip pictures
    bool wants_scene_pictures = false;  // flying pictures for a 3D scene
    // Threads that prepare the pictures of the files ahead; 0 takes PreparationThreads().
    int prep_threads = 0;
    // The import history's database; empty keeps no history (HistoryPath() for the user's).
    std::string history_path;
    // The texts the job shows: the current resource module's, taken when the context is made.
    TextTable texts = AppResources().texts;
    // The removable volumes with their drive letters (for the lamps), taken when the context is
    // made.
    std::vector<LetteredVolume> volumes = ScanLetteredVolumes();
};

// How a job ended.
struct JobOutcome {
    bool cancelled = false;
    JobCounters counters;
    int file_count = 0;
    double total_bytes = 0;
    double copied_bytes = 0;
    int eject_result = -1;  // -1 nothing ejected, 0 all ejected, n failures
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
