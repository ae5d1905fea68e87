#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/protected_files.h"
#include "history/content_hash.h"
#include "history/import_history.h"

namespace tavio {

struct DcimFile;

// One copy of a grouped file and the bytes it must hold: its source's, or, for a turned copy
// (or an earlier import's), those of the recorded hash.
struct GroupedCopy {
    std::string path;
    std::optional<ContentHash> expected;
    // The file this job wrote there, when it did: a copy that fails its check is removed while
    // it is still that file, so that no rerun takes it for the photo.
    std::optional<FileIdentity> written;
    bool turned = false;  // turned upright after the copy: it differs from its source
};

// A file whose copies are done and whose original waits for them to be durable and verified.
struct GroupedFile {
    int index = -1;  // its record in the job's list
    std::string source;
    std::string source_dir;
    std::uint64_t size = 0;
    std::int64_t shot_time = 0;
    std::vector<GroupedCopy> copies;
    bool delete_original = false;
    bool copied_now = true;  // copied by this job (counted and recorded); false for a file
                             // skipped as imported earlier, whose copies are that import's
    // Recorded in the import history once settled: a file copied now, or one whose copies an
    // earlier job made and left unrecorded or unverified.
    bool record = true;
    std::optional<ContentHash> source_hash;
    // The hash of the bytes its first copy was written with, when they went through the job
    // (no original to delete): the history's hashes without reading the copy again.
    std::optional<ContentHash> copied_hash;
    // Its shot (DcimFile::shot): a shot's originals are deleted together or not at all.
    int shot = -1;
    // When its original goes among its group's (0 first): sidecars, then videos, then other
    // pictures (RAW, HEIC), then JPEGs, the reverse of the order in which a shot takes its time.
    // A job killed in between leaves on the card the files that date and name the shot, whose
    // copies a rerun finds under their names, never a sidecar without its photo (not collected)
    // or a RAW without the JPEG that dated it (named anew by its own time: a second copy).
    int deletion_phase = 0;
    static constexpr int kDeletionPhases = 4;
};

// Record `index` of the job's list as a grouped file, without its copies.
GroupedFile GroupedFileOf(const DcimFile& f, int index, bool delete_original);

// The file's record in the import history, verified or not: the hashes it holds are those
// known (zero where not).
ImportRecord RecordOf(const GroupedFile& f, const std::string& volume_label, std::int64_t now);

}  // namespace tavio
