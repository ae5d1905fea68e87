#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/card_ejector.h"
#include "engine/job_observer.h"
#include "platform/disk.h"
#include "platform/drive_letters.h"
#include "platform/local_time.h"
#include "platform/sleep.h"
#include "resources/resource_library.h"

namespace tavio {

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
    // The job's way to the files and to the time: the system's, unless a test or benchmark
    // program hands its own (a disk that fails or skips the read-back, a clock that stands
    // still, a sleeper that records). What users run never changes them.
    Disk* disk = &SystemDisk();
    Clock clock = CurrentTime;
    Sleeper sleeper = SleepFor;
};

}  // namespace tavio
