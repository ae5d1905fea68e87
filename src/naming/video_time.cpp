#include "naming/video_time.h"

#include <algorithm>
#include <array>
#include <string>

#include "naming/date_text.h"

namespace tavio {
namespace {

constexpr std::int64_t kTwinSlack = 60;

std::optional<std::int64_t> HeaderInstant(const IsoMediaFacts& facts) {
    if (facts.header_creation == 0) return std::nullopt;  // "no date", not 1904
    if (facts.header_creation > static_cast<std::uint64_t>(kLatestTime + kSecondsFrom1904To1970)) {
        return std::nullopt;
    }
    const std::int64_t instant =
        static_cast<std::int64_t>(facts.header_creation) - kSecondsFrom1904To1970;
    if (instant < kEarliestTime) return std::nullopt;
    return instant;
}

// Seconds between two wall clocks, both read as UTC (no zone gets between them).
std::optional<std::int64_t> ClockDistance(const LocalTime& a, const LocalTime& b) {
    const auto x = CalendarSeconds(a), y = CalendarSeconds(b);
    if (!x || !y) return std::nullopt;
    return *x - *y;
}

}  // namespace

VideoTime ChooseVideoTime(const IsoMediaFacts& facts) {
    const std::array<const std::string*, 3> texts = {&facts.keys_creation_date,
                                                     &facts.user_data_day, &facts.xmp_create_date};
    std::array<std::optional<DateText>, 3> dates;
    for (std::size_t i = 0; i < texts.size(); ++i)
        dates[i] = ParseDateText(*texts[i]);

    const auto first = [&](DateText::Zone zone) -> std::optional<ShotTime> {
        for (const auto& date : dates) {
            if (!date || date->zone != zone) continue;
            if (auto time = ToShotTime(*date)) return time;
        }
        return std::nullopt;
    };
    if (auto time = first(DateText::kOffset)) return {VideoTimeSource::kDateWithOffset, *time};
    if (const auto instant = HeaderInstant(facts)) {
        if (auto time = UtcShotTime(*instant)) return {VideoTimeSource::kMovieHeader, *time};
    }
    if (auto time = first(DateText::kUtc)) return {VideoTimeSource::kUtcDate, *time};
    if (auto time = first(DateText::kNoZone)) return {VideoTimeSource::kDateWithoutZone, *time};
    return {};
}

std::optional<ShotTime> HeaderAsTwinClock(const VideoTime& video, const IsoMediaFacts& facts,
                                          const LocalTime& twin_clock) {
    if (video.source != VideoTimeSource::kMovieHeader) return std::nullopt;
    const auto instant = HeaderInstant(facts);
    if (!instant) return std::nullopt;
    const auto header_fields = ToUtcTime(*instant);  // the header's fields, no zone applied
    if (!header_fields) return std::nullopt;
    const auto as_wall_clock = ClockDistance(twin_clock, *header_fields);
    const auto as_utc = ClockDistance(twin_clock, video.time.clock);
    if (!as_wall_clock || !as_utc) return std::nullopt;
    const std::int64_t length =
        static_cast<std::int64_t>(std::min<std::uint64_t>(facts.duration_seconds, 24 * 3600));
    const bool within = *as_wall_clock >= -kTwinSlack && *as_wall_clock <= length + kTwinSlack;
    const auto magnitude = [](std::int64_t v) { return v < 0 ? -v : v; };
    if (!within || magnitude(*as_wall_clock) >= magnitude(*as_utc)) return std::nullopt;
    return WallClockShotTime(*header_fields);
}

}  // namespace tavio
