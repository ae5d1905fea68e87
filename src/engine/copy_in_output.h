#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/clash.h"
#include "history/content_hash.h"

namespace tavio {

class JobHistory;
class JobReport;

// A copy of a file that an earlier run of the job left in the output (a job stopped before it
// could delete the original or record the copy): the file counts as imported, never as one to
// copy again under another name.
struct CopyInOutput {
    std::string path;
    // What it must hold when read back: the source's bytes (nothing here), or, for a copy turned
    // upright, the bytes the history recorded for it.
    std::optional<ContentHash> expected;
    // The history recorded this content's copy there before it was turned, and never after: the
    // run stopped around the turn. The copy is made again over it, and turned.
    bool unfinished = false;
};

// Looks at the target as planned and, in serial mode, at its numbered names up to the first
// free one: the first that holds the source's very bytes (unless the history says that a copy to
// be turned was made there and not finished), or a turned copy the history recorded for this
// content with the bytes it holds now (`history` nullptr: the disk alone is asked). Costs nothing
// where the names are free.
std::optional<CopyInOutput> FindCopyInOutput(const std::string& source, std::uint64_t size,
                                             const std::string& target, const ClashSettings& clash,
                                             bool may_be_turned, JobHistory* history,
                                             JobReport* report);

}  // namespace tavio
