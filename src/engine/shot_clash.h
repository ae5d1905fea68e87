#pragma once

#include <string>
#include <vector>

#include "engine/clash.h"

namespace tavio {

class NameLookup;

// One file of a shot as the clash decision takes it.
struct ShotMemberNames {
    std::string source;
    std::string target;
    std::string thumb;  // empty for none
    // A sidecar named after a whole file name (X.CR2.xmp): its serial number goes before the
    // extension of that file, as that file's does (X_01.CR2.xmp).
    bool inner_ext = false;
};

// The clash decision for the files of one shot, which keep one name: a shot of one file is
// decided as any file is (ResolveNameClash). Otherwise, in serial mode, the shot takes its
// planned names when none is taken, else the first serial number that is free for every
// member, all members alike; with smart copy a member whose name there holds its own bytes is
// skipped and the others take that name. In do-not-copy mode the shot is all or nothing: when
// any member's name is taken, every member is skipped. In overwrite mode each member is decided
// alone (the names stay the planned ones). Answers one outcome per member, in order.
std::vector<ClashOutcome> ResolveShotClash(const std::vector<ShotMemberNames>& members,
                                           const ClashSettings& settings, const NameLookup& names);

}  // namespace tavio
