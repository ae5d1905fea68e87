#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavio {

// One file of a folder as the grouping sees it: its name and its kind (FileKind; kKindSidecar
// for an extension of the sidecar list).
struct ShotCandidate {
    std::string name;
    int kind = 0;
};

struct ShotMember {
    std::size_t file = 0;  // index into the folder's files
    // A sidecar named after a member's whole name (IMG_0001.CR2.xmp beside IMG_0001.CR2): that
    // member, whose extension its name keeps.
    std::optional<std::size_t> named_after;
};

// The files a camera wrote for one picture or clip: its photos and videos (the JPEG first, then
// other pictures, then videos, each by name), then its sidecars by name.
struct Shot {
    std::vector<ShotMember> members;
};

struct ShotGrouping {
    std::vector<Shot> shots;  // in the order of their first file
    // Sidecars without a photo or video of their name: not collected.
    std::vector<std::size_t> lone_sidecars;
};

// Groups the files of one folder into shots: files whose names before the last "." agree,
// ASCII letter case aside, are one shot, and a sidecar also joins the file whose whole name its
// own name before the last "." is. A file whose whole name equals a member's, letter case aside
// (IMG_1.JPG beside img_1.jpg on a file system that tells them apart), makes a shot of its own,
// so that no two members of a shot ever need the same target name.
ShotGrouping GroupShots(const std::vector<ShotCandidate>& files);

}  // namespace tavio
