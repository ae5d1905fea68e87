#pragma once

#include <cstdint>
#include <string>

#include "platform/local_time.h"

namespace tavio::test {

// Seconds since 1970 of a calendar date and time in Tokyo (UTC+9, no daylight saving, the
// zone the naming tests run in), computed without the C library. Fields out of range carry
// over (31 April is 1 May).
std::int64_t TokyoSeconds(int year, int month, int day, int hour, int minute, int second);

// A local time as "YYYY-MM-DD HH:MM:SS", for comparing read times in tests.
std::string ClockText(const LocalTime& t);

}  // namespace tavio::test
