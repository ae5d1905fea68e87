#include "naming/shot_time.h"

#include <algorithm>

namespace tavio {

LocalTime ClampToExifRanges(LocalTime t) {
    t.year = std::max(t.year, 1971);
    t.month = std::clamp(t.month, 1, 12);
    t.day = std::clamp(t.day, 1, 31);
    t.hour = std::clamp(t.hour, 0, 23);
    t.minute = std::clamp(t.minute, 0, 59);
    t.second = std::clamp(t.second, 0, 59);
    return t;
}

std::optional<ShotTime> WallClockShotTime(const LocalTime& fields) {
    const auto clock = NormalizeCalendar(fields);
    if (!clock) return std::nullopt;
    const auto instant = FromLocalTime(*clock);
    if (!instant) return std::nullopt;
    return ShotTime{*instant, *clock};
}

std::optional<ShotTime> OffsetShotTime(const LocalTime& fields, std::int32_t offset_seconds) {
    const auto clock = NormalizeCalendar(fields);
    if (!clock) return std::nullopt;
    const auto as_utc = CalendarSeconds(*clock);
    if (!as_utc) return std::nullopt;
    const std::int64_t instant = *as_utc - offset_seconds;
    if (instant < kEarliestTime || instant > kLatestTime) return std::nullopt;
    return ShotTime{instant, *clock};
}

std::optional<ShotTime> UtcShotTime(std::int64_t instant) {
    const auto clock = ToLocalTime(instant);
    if (!clock) return std::nullopt;
    return ShotTime{instant, *clock};
}

}  // namespace tavio
