#pragma once

#include <cstdint>
#include <optional>

#include "naming/iso_media.h"
#include "naming/shot_time.h"

namespace tavio {

// Where a video's shooting time came from.
enum class VideoTimeSource {
    kNone,
    kDateWithOffset,     // a date that gives its own offset: its wall clock as written
    kMovieHeader,        // the movie header's creation time, UTC, shown in the computer's zone
    kHeaderInNamedZone,  // the header's UTC time in the zone a maker's key names for the movie
    kHeaderCameraClock,  // the header holds the camera's wall clock, as the file's GPS time shows
    kUtcDate,            // a date marked as UTC, shown in the computer's zone
    kDateWithoutZone,    // a date without a zone: a wall clock, as EXIF dates are
};

struct VideoTime {
    VideoTimeSource source = VideoTimeSource::kNone;
    ShotTime time;
};

// The shooting time of an ISO media video. A date that carries its own offset wins (the metadata
// key "com.apple.quicktime.creationdate", then the user data's "©day", then its "date", then a
// camera's clip XML, then XMP's CreateDate); then the movie header's creation time, which the
// formats define as UTC (0 is no date); then a date marked as UTC; then a date without a zone.
//
// The header's time is taken as the camera's wall clock instead where the file itself proves
// it: its GPS time (a GPMF track's first "GPSU") lies a zone's offset (a whole quarter hour,
// not zero, at most 14 hours) from the header's fields, within two minutes. Where a maker's key
// names the zone of the movie ("com.samsung.android.utc_offset"), the header's UTC time is
// shown in that zone.
VideoTime ChooseVideoTime(const IsoMediaFacts& facts);

// Some cameras write their own wall clock into the movie header instead of UTC. A twin that the
// camera wrote beside the video (its THM, a JPEG of the same name) shows it: when the twin's
// EXIF wall clock lies within the recording (the header's time to its end, a minute either
// side) of the header's fields read as a wall clock, and nearer to them than to the header
// read as UTC, the header is that wall clock. Answers the video's time under that rule: the
// header as a wall clock, or nothing when the header stays UTC (or the time did not come from
// the header).
std::optional<ShotTime> HeaderAsTwinClock(const VideoTime& video, const IsoMediaFacts& facts,
                                          const LocalTime& twin_clock);

}  // namespace tavio
