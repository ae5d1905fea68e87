#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "naming/byte_source.h"

namespace tavio {

// What the boxes of an ISO base media file (MP4, MOV, M4V, 3GP, HEIC, AVIF, CR3) say about when
// and with what it was made. Texts are as written; the caller decides which date counts.
struct IsoMediaFacts {
    // The movie header's creation time and length. The creation time counts seconds from
    // 1904-01-01 UTC; 0 when there is no header or it says 0.
    std::uint64_t header_creation = 0;
    std::uint64_t duration_seconds = 0;
    std::string keys_creation_date;  // metadata key "com.apple.quicktime.creationdate"
    std::string user_data_day;       // user data "©day", QuickTime or iTunes style
    std::string user_data_date;      // user data "date", as phones write it
    std::string clip_creation_date;  // a camera's clip XML (Sony): <CreationDate value="...">
    std::string xmp_create_date;     // xmp:CreateDate of an XMP packet
    std::string make;                // "com.apple.quicktime.make" or "©mak"
    std::string model;               // "com.apple.quicktime.model" or "©mod"
    // The zone a maker's metadata key names for the movie ("com.samsung.android.utc_offset",
    // "+0100"), as written.
    std::string zone_offset;
    // The first UTC time of a GPMF telemetry track ("GPSU", "yymmddhhmmss.sss", as written; a
    // first GPS9 record's time in the same form).
    std::string gps_utc;
    // A TIFF block with the first directory and its Exif pointer (a HEIC's or AVIF's Exif item,
    // a CR3's CMT1 box), and a CR3's CMT2 box, a TIFF block whose first directory is the Exif
    // directory. Empty when absent.
    std::vector<std::uint8_t> tiff;
    std::vector<std::uint8_t> exif_directory;
};

// Walks the boxes of `source`. Reads the top-level box headers, the whole "moov" and "meta"
// boxes (up to a few MiB), an Exif item's bytes and the start of a GPMF track's first sample;
// no other media data. Malformed boxes end
// the walk at that level, keeping what was found.
IsoMediaFacts ReadIsoMedia(ByteSource& source);

// The seconds from 1904-01-01 (the movie header's epoch) to 1970-01-01.
inline constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;

}  // namespace tavio
