#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tavio {

// Broken-down local time in the process's time zone (TZ).
struct LocalTime {
    int year = 0;     // e.g. 2024
    int month = 0;    // 1..12
    int day = 0;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;   // 0..59
    int second = 0;   // 0..60
    int weekday = 0;  // 0 = Sunday .. 6 = Saturday
    int yearday = 0;  // 0..365
    bool daylight_saving = false;

    bool operator==(const LocalTime&) const = default;
};

// The calendar fields of a date and time; weekday and yearday left at 0.
constexpr LocalTime CalendarTime(int year, int month, int day, int hour, int minute, int second) {
    LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// The range a time value may take: 1970-01-01 00:00:00 to 3000-12-31 23:59:59 UTC,
// the range the Windows conversion accepts. Times outside it convert to nothing.
inline constexpr std::int64_t kEarliestTime = 0;
inline constexpr std::int64_t kLatestTime = 32535215999;

// Seconds since 1970 (UTC) to local time; nothing outside the accepted range.
std::optional<LocalTime> ToLocalTime(std::int64_t seconds);

// Local time to seconds since 1970 (UTC). Fields out of their range are carried over
// (month 13 is January of the next year, as mktime does); weekday, yearday and
// daylight_saving are ignored (the zone's rule decides). Nothing when the result lies
// outside the accepted range or the fields cannot be represented.
std::optional<std::int64_t> FromLocalTime(const LocalTime& local);

// The same conversions in UTC, for times that carry their own zone: no daylight saving, so every
// calendar date and time maps to exactly one instant and back. Fields are carried over as above.
std::optional<LocalTime> ToUtcTime(std::int64_t seconds);
std::optional<std::int64_t> FromUtcTime(const LocalTime& utc);

// Calendar arithmetic with no zone and no range limit: the seconds of fields counted as UTC,
// and the fields carried over into a proper date (31 April is 1 May) with weekday and yearday
// filled. Nothing only where the C library cannot represent the time.
std::optional<std::int64_t> CalendarSeconds(const LocalTime& fields);
std::optional<LocalTime> NormalizeCalendar(const LocalTime& fields);

// The current time, seconds since 1970 (UTC), from the system: the real clock.
std::int64_t CurrentTime();

// A clock that a caller is handed: the job reads the time through the one in its context, so
// tests of elapsed times neither wait nor guess.
using Clock = std::function<std::int64_t()>;

}  // namespace tavio
