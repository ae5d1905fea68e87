#pragma once

#include <cstdint>
#include <functional>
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
// free one, the plain name being free or not (numbered before both extensions with `inner_ext`, as
// a shot's sidecar named X.CR2.xmp is): the first that holds the source's very bytes, or a turned
// copy the history recorded for this content with the bytes it holds now (`history` nullptr: the
// disk alone is asked). A copy to be turned that still holds the source's bytes is one a stopped
// run left before its turn: unfinished. In serial mode without smart copy a name holding the same
// bytes is an earlier import, which a re-import numbers anew, unless it is a stopped run's own
// copy: the history holds it unverified, or verified with its original going (a run stopped before
// it could delete it), or not at all (stopped before its record was committed, or no history is
// kept). Costs nothing where the names are free. `written` names the names an earlier file of a
// plan writes, which are never this file's copy.
std::optional<CopyInOutput> FindCopyInOutput(
    const std::string& source, std::uint64_t size, const std::string& target,
    const ClashSettings& clash, bool may_be_turned, JobHistory* history, JobReport* report,
    bool inner_ext = false, const std::function<bool(const std::string&)>& written = {});

}  // namespace tavio
