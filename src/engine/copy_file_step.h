#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/clash.h"
#include "engine/copied_contents.h"
#include "engine/deletion_group.h"
#include "engine/job_history.h"
#include "engine/job_pictures.h"
#include "engine/lamps.h"
#include "engine/lumex_export.h"
#include "engine/name_length.h"
#include "engine/protected_files.h"
#include "engine/shot_decisions.h"
#include "engine/target_folders.h"

namespace tavio {

class CDcimList;
class Disk;
class JobObserver;
class JobReport;
struct JobContext;
struct JobSettings;

// What every file of the copy loop reads and none changes.
struct CopyLoopInputs {
    const JobSettings& settings;
    const JobContext& context;
    ClashSettings clash;
    double total_bytes = 0;  // of every file of the list
    std::int64_t start = 0;  // seconds since 1970 when the copy phase began
};

// What the copy loop keeps from one file to the next, each part minding its own state.
struct CopyLoopParts {
    CopyLoopParts(JobObserver& observer, const std::vector<LetteredVolume>& volumes, Disk& disk)
        : lamps(observer, volumes), group(history, disk) {}

    Lamps lamps;
    TargetFolders folders;
    ProtectedFiles protected_files;  // this job's copies and sources
    JobPictures pictures;
    std::optional<CLumexExport> exporter;
    JobHistory history;
    ShotDecisions shots;      // the names of the shot being copied
    CopiedContents contents;  // what this job copied, for files a card holds twice
    NameLimits name_limits;
    // Overwrite mode: the first copies this job made, each with the file of the list that wrote
    // it last, so that a copy a later file of the same name replaces is told as what it is.
    std::map<std::string, int> last_writer;
    // Files whose originals wait for their copies to be durable and verified.
    DeletionGroup group;
};

enum class FileStepResult {
    kSkipped,  // by the clash decision or as imported earlier
    kFailed,   // a copy failed
    kCopied,   // every copy is in place (its picture steps may have failed)
};

// The steps of one file (record i of the list): the clash decision, folders and copies, the
// original handed to the deletion group, the picture steps of a JPEG (rotation, strip, scene,
// thumbnail) and the time stamp. Stores the record back.
FileStepResult CopyFileStep(const CopyLoopInputs& in, CopyLoopParts& parts, CDcimList& list, int i,
                            JobReport& report);

}  // namespace tavio
