#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "naming/shot_time.h"
#include "platform/local_time.h"

namespace tavio {

// A date and time as a container or an XMP packet writes it, with what it says of its zone.
struct DateText {
    enum Zone { kNoZone, kUtc, kOffset };
    LocalTime fields;  // brought into range as EXIF dates are (year at least 1971)
    Zone zone = kNoZone;
    std::int32_t offset_seconds = 0;  // east of UTC, with kOffset
};

// "YYYY-MM-DDTHH:MM[:SS[.fraction]]" with "-", ":" or "/" between the date's fields and "T" or
// a blank before the time, then nothing, "Z", or an offset "+HH:MM", "+HHMM" or "+HH". An
// offset of "-00:00" says, as in RFC 3339, that only UTC is known. Trailing blanks and zero
// bytes are allowed. Nothing for another shape, a date without a time, or a date whose digits
// are all zero (the "unknown" date).
std::optional<DateText> ParseDateText(std::string_view text);

// A zone's offset east of UTC in seconds, as written after a time or alone: "+HH:MM", "+HHMM",
// "+HH", "-..." (at most 14 hours); nothing for another shape.
std::optional<std::int32_t> ParseZoneOffset(std::string_view text);

// The C library's "Www Mmm DD HH:MM:SS YYYY", as some AVI files write their date; no zone.
std::optional<DateText> ParseCtimeText(std::string_view text);

// The shooting time of a parsed date: the wall clock as written with its offset, a UTC date in
// the computer's zone, one without a zone as an EXIF date.
std::optional<ShotTime> ToShotTime(const DateText& date);

}  // namespace tavio
