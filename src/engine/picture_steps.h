#pragma once

#include <string>

namespace tavio {

class CDcimList;
class JobPictures;
class JobReport;
class Lamps;
class ProtectedFiles;
struct JobContext;
struct JobSettings;

// Where a copied JPEG's pictures go: record `index` of `list`, copied to `target`, its thumbnail
// at `thumb` (none when empty), `thumb_allowed` false when the thumbnail's name found no free
// serial number.
struct CopiedJpeg {
    int index = 0;
    std::string target;
    std::string thumb;
    bool thumb_allowed = true;
};

// The picture steps of a copied JPEG: upright first, so that the strip, the scene and the
// thumbnail show it so; then the strip and scene pictures and the thumbnail, which never
// replaces a file in `protected_files`. Answers whether the copy was turned.
bool PictureSteps(const CopiedJpeg& jpeg, const CDcimList& list, const JobSettings& settings,
                  const JobContext& context, JobPictures& pictures, ProtectedFiles& protected_files,
                  Lamps& lamps, JobReport& report);

// The strip and scene pictures and the thumbnail of a copied RAW or HEIF file, from the picture
// it carries where that is cheap to get; else the strip's placeholder and no thumbnail, which is
// no failure. The file itself is never turned or rewritten.
void PreviewSteps(const CopiedJpeg& copied, const CDcimList& list, const JobContext& context,
                  JobPictures& pictures, ProtectedFiles& protected_files, Lamps& lamps,
                  JobReport& report);

// Whether file `i` of `list` gets a thumbnail: a JPEG, and a RAW or HEIF file whose shot has no
// JPEG (whose thumbnail would take the same name).
bool GetsThumbnail(const CDcimList& list, int i);

}  // namespace tavio
