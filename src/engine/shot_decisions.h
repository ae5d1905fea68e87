#pragma once

#include <vector>

#include "engine/clash.h"

namespace tavio {

class CDcimList;
class NameLookup;

// The clash decisions of the shot being copied: taken for all its files when its first file
// comes (a shot's files stand together in the list), so that they keep one name.
class ShotDecisions {
public:
    // The decision for file `i` of the list; `thumbs` says whether JPEG files get thumbnails.
    ClashOutcome For(const CDcimList& list, int i, const ClashSettings& settings, bool thumbs,
                     const NameLookup& names);

private:
    int m_first = -1;  // the first file of the shot decided, in the list
    int m_shot = -1;
    std::vector<ClashOutcome> m_outcomes;
};

// The thumbnail path that file `i` is planned for (GetsThumbnail). An empty path keeps the clash
// decision from giving serial numbers to thumbnails that are never written.
std::string PlannedThumb(const CDcimList& list, int i, bool thumbs);

}  // namespace tavio
