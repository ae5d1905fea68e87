#include "platform/local_time.h"

#include <time.h>

#include <climits>
#include <utility>

namespace tavio {

namespace {

LocalTime FromFields(const tm& fields) {
    LocalTime out;
    out.year = fields.tm_year + 1900;
    out.month = fields.tm_mon + 1;
    out.day = fields.tm_mday;
    out.hour = fields.tm_hour;
    out.minute = fields.tm_min;
    out.second = fields.tm_sec;
    out.weekday = fields.tm_wday;
    out.yearday = fields.tm_yday;
    out.daylight_saving = fields.tm_isdst > 0;
    return out;
}

// The fields of `local` for mktime or timegm; nothing where the subtractions would overflow
// (any year this far out is rejected anyway).
std::optional<tm> ToFields(const LocalTime& local) {
    if (local.year < INT_MIN + 1900 || local.month < INT_MIN + 1) return std::nullopt;
    tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;
    return fields;
}

// mktime and timegm answer -1 both for failure and for 1969-12-31 23:59:59 UTC; both are
// rejected.
std::optional<std::int64_t> InRange(time_t t) {
    if (t == static_cast<time_t>(-1)) return std::nullopt;
    const std::int64_t seconds = static_cast<std::int64_t>(t);
    if (seconds < kEarliestTime || seconds > kLatestTime) return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<LocalTime> ToLocalTime(std::int64_t seconds) {
    if (seconds < kEarliestTime || seconds > kLatestTime) return std::nullopt;
    time_t t = static_cast<time_t>(seconds);
    tm fields{};
    if (!localtime_r(&t, &fields)) return std::nullopt;
    return FromFields(fields);
}

std::optional<std::int64_t> FromLocalTime(const LocalTime& local) {
    std::optional<tm> fields = ToFields(local);
    if (!fields) return std::nullopt;
    return InRange(mktime(&*fields));
}

std::optional<LocalTime> ToUtcTime(std::int64_t seconds) {
    if (seconds < kEarliestTime || seconds > kLatestTime) return std::nullopt;
    time_t t = static_cast<time_t>(seconds);
    tm fields{};
    if (!gmtime_r(&t, &fields)) return std::nullopt;
    return FromFields(fields);
}

std::optional<std::int64_t> FromUtcTime(const LocalTime& utc) {
    std::optional<tm> fields = ToFields(utc);
    if (!fields) return std::nullopt;
    return InRange(timegm(&*fields));
}

std::optional<std::int64_t> CalendarSeconds(const LocalTime& fields) {
    std::optional<tm> t = ToFields(fields);
    if (!t) return std::nullopt;
    const time_t seconds = timegm(&*t);
    if (seconds == static_cast<time_t>(-1)) return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

std::optional<LocalTime> NormalizeCalendar(const LocalTime& fields) {
    const auto seconds = CalendarSeconds(fields);
    if (!seconds) return std::nullopt;
    time_t t = static_cast<time_t>(*seconds);
    tm out{};
    if (!gmtime_r(&t, &out)) return std::nullopt;
    LocalTime normal = FromFields(out);
    normal.daylight_saving = false;
    return normal;
}

std::int64_t CurrentTime() {
    return static_cast<std::int64_t>(time(nullptr));
}

}  // namespace tavio
