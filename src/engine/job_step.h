#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/clash.h"
#include "engine/copy_job.h"
#include "engine/deletion_group.h"
#include "engine/job_history.h"
#include "engine/lumex_export.h"
#include "engine/picture_pool.h"

namespace tavio {

// The drive lamps: one per drive letter, asked once per source folder. 2 while the job works
// on a file of the drive, 1 when a step is done (the scene lets it fade), 0 after a failure.
class Lamps {
public:
    explicit Lamps(JobObserver& observer) : m_observer(observer) {}
    void Use(const std::string& source_dir);
    void Set(int value);

private:
    JobObserver& m_observer;
    std::map<std::string, char> m_letters;
    int m_index = -1;
};

// What a job's copy phase shares across its files: the settings, the front end, the
// counters and bytes, the exporter, and what it has written so far.
struct CopyPhase {
    CopyPhase(const JobSettings& s, const JobContext& c, JobOutcome& o);

    // Tells the front end of a failure and keeps it for the outcome.
    void Fail(FailureStep step, const std::string& path, const std::string& reason, int error = 0);
    // The system's error number as a failure's reason.
    void FailWithError(FailureStep step, const std::string& path, int error);

    const JobSettings& settings;
    const JobContext& context;
    JobObserver& observer;
    JobOutcome& outcome;
    ClashSettings clash;
    JobCounters counters;
    double total_bytes = 0;
    double copied_bytes = 0;
    std::int64_t start = 0;  // seconds since 1970 when the copy phase began
    std::optional<CLumexExport> exporter;
    Lamps lamps;
    // Folders whose creation failure was reported (once per job).
    std::set<std::string> failed_folders;
    // Folders written to and already cleared of leftovers of interrupted jobs.
    std::set<std::string> cleared_folders;
    // Files this job wrote or read as sources (device, inode): a thumbnail never replaces them.
    std::set<std::pair<std::uint64_t, std::uint64_t>> protected_files;
    bool sources_protected = false;  // the sources are in protected_files
    // The pictures of the JPEGs ahead, prepared on other threads; what they are made for.
    std::optional<PicturePool> pictures;
    PictureNeeds picture_needs;
    std::vector<std::uint8_t> picture_buffer;  // for pictures made from a copy
    JobHistory history;
    // Files whose originals wait for their copies to be durable and verified.
    DeletionGroup group;
};

// Starts preparing the pictures of the list's JPEGs for the files the loop reaches next.
void StartPicturePreparation(CopyPhase& phase, const CDcimList& list);

// Removes the temporary files of Tavio's own naming that an interrupted earlier job left in a
// folder this job writes to (the one-instance lock keeps other writers away); once per folder
// and job. No file of another name is touched.
void RemoveLeftovers(CopyPhase& phase, const std::string& folder);

// The steps of one file (record i of the list): the clash decision, folders and copies, the
// original handed to the deletion group, the picture steps of a JPEG (rotation, strip, scene,
// thumbnail) and the time stamp. Counts into the phase and stores the record back. False when the
// file was skipped by the clash decision.
bool CopyFileStep(CopyPhase& phase, CDcimList& list, int i);

}  // namespace tavio
