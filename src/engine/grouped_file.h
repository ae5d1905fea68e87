#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/content_hash.h"

namespace tavio {

struct DcimFile;

// One copy of a grouped file and the bytes it must hold: its source's, or, for a turned copy
// (or an earlier import's), those of the recorded hash.
struct GroupedCopy {
    std::string path;
    std::optional<ContentHash> expected;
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
    std::optional<ContentHash> source_hash;
};

// Record `index` of the job's list as a grouped file, without its copies.
GroupedFile GroupedFileOf(const DcimFile& f, int index, bool delete_original);

}  // namespace tavio
