#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/local_time.h"

namespace tavio {

// Makes `out` the expansion of a naming pattern such as "%y%m%d_%H%M%S" for one file.
// Date and time codes show shotTime in the local time zone; with the prefix "a" ("%aY")
// they show runTime and %o gives nothing. A non-empty suffixExtension is appended after a
// ".". Unknown codes stay as they are ("%x"); a trailing "%" or "%a" is dropped. The
// pattern is not checked: "/" and other characters pass into the result as they stand.
// Cannot fail; `out` may be one of the inputs.
void ExpandPattern(std::string& out, std::int64_t shotTime, std::string_view pattern,
                   std::int64_t runTime, std::string_view suffixExtension,
                   std::string_view originalName, std::string_view maker, std::string_view model,
                   std::string_view extension, std::int32_t counter);

// The same, with the shot's date and time codes showing `shotClock` as it stands: the wall
// clock the camera wrote, which no conversion of an instant may shift (a date with its own
// offset, an hour that daylight saving skips). Its weekday must be filled.
void ExpandPattern(std::string& out, const LocalTime& shotClock, std::string_view pattern,
                   std::int64_t runTime, std::string_view suffixExtension,
                   std::string_view originalName, std::string_view maker, std::string_view model,
                   std::string_view extension, std::int32_t counter);

// Appends the output of one code (the character after "%") to `out`. A time the local-time
// conversion rejects gives each date or time code its failure text ("0000", "00", "-1" or
// nothing).
void ExpandCode(char code, std::string& out, std::int64_t time, std::string_view originalName,
                std::string_view maker, std::string_view model, std::string_view extension,
                std::int32_t counter);

// The local calendar year of a time; 0 when the time cannot be converted.
int YearOf(std::int64_t time);

// 1 (Sunday) to 7 (Saturday); 0 when the time cannot be converted.
int WeekdayIndex(std::int64_t time);

}  // namespace tavio
