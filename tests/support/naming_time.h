#pragma once

#include <cstdint>

namespace tavio::test {

// Seconds since 1970 of a calendar date and time in Tokyo (UTC+9, no daylight saving, the
// zone the naming tests run in), computed without the C library. Fields out of range carry
// over (31 April is 1 May).
std::int64_t TokyoSeconds(int year, int month, int day, int hour, int minute, int second);

}  // namespace tavio::test
