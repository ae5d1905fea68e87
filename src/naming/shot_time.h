#pragma once

#include <cstdint>
#include <optional>

#include "platform/local_time.h"

namespace tavio {

// When a picture or a video was taken: the instant, by which files sort and the scene's clock
// turns, and the wall clock as the camera wrote it, from which names are made. The two differ
// where the date carries its own offset from UTC, and in the hour that a change to daylight
// saving skips: no instant shows 02:30 in Berlin on 2024-03-31, yet a camera may say so.
struct ShotTime {
    std::int64_t instant = 0;  // seconds since 1970-01-01 UTC
    LocalTime clock;           // normalised fields (a 31 April is 1 May), weekday filled
};

// Fields brought into the ranges an EXIF date's take: the year at least 1971, the month 1..12,
// the day 1..31, the hour 0..23, the minute and the second 0..59.
LocalTime ClampToExifRanges(LocalTime fields);

// A date and time without a zone, as cameras write EXIF dates: the computer's zone gives the
// instant. Fields out of range are carried over. Nothing outside the range of time values.
std::optional<ShotTime> WallClockShotTime(const LocalTime& fields);

// A date and time with its offset east of UTC in seconds: the instant from the offset, the
// clock as written.
std::optional<ShotTime> OffsetShotTime(const LocalTime& fields, std::int32_t offset_seconds);

// An instant in UTC with no wall clock of its own (a movie header, a date marked "Z"): shown
// in the computer's zone.
std::optional<ShotTime> UtcShotTime(std::int64_t instant);

}  // namespace tavio
