#include "naming/video_time.h"

#include <algorithm>
#include <array>
#include <string>

#include "naming/date_text.h"

namespace tavio {
namespace {

constexpr std::int64_t kTwinSlack = 60;
// How far a GPS time may lie from the header's time less a zone's offset: the first GPS sample
// can come a second or so after the header's time, and a camera's clock drift a little.
constexpr std::int64_t kGpsSlack = 120;
constexpr std::int64_t kQuarterHour = 15 * 60;
constexpr std::int64_t kLargestZone = 14 * 3600;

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

// "yymmddhhmmss.sss", a UTC time of this century.
std::optional<std::int64_t> GpsInstant(std::string_view text) {
    if (text.size() < 12 ||
        text.substr(0, 12).find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto two = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    LocalTime t;
    t.year = 2000 + two(0);
    t.month = two(2);
    t.day = two(4);
    t.hour = two(6);
    t.minute = two(8);
    t.second = two(10);
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
        t.second > 60) {
        return std::nullopt;
    }
    return FromUtcTime(t);
}

// The header read as the camera's wall clock, where the GPS time shows it: the offset of the
// zone it was set to, or nothing.
std::optional<std::int32_t> CameraZoneByGps(const IsoMediaFacts& facts, std::int64_t header) {
    const auto gps = GpsInstant(facts.gps_utc);
    if (!gps) return std::nullopt;
    const std::int64_t apart = header - *gps;  // the header's fields less the UTC time
    const std::int64_t zone = (apart >= 0 ? apart + kQuarterHour / 2 : apart - kQuarterHour / 2) /
                              kQuarterHour * kQuarterHour;
    const std::int64_t off = apart - zone;
    if (zone == 0 || zone > kLargestZone || zone < -kLargestZone || off > kGpsSlack ||
        off < -kGpsSlack) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(zone);
}

}  // namespace

VideoTime ChooseVideoTime(const IsoMediaFacts& facts) {
    const std::array<const std::string*, 5> texts = {
        &facts.keys_creation_date, &facts.user_data_day, &facts.user_data_date,
        &facts.clip_creation_date, &facts.xmp_create_date};
    std::array<std::optional<DateText>, 5> dates;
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
        if (const auto zone = CameraZoneByGps(facts, *instant)) {
            const auto fields = ToUtcTime(*instant);
            if (fields) {
                if (auto time = OffsetShotTime(*fields, *zone)) {
                    return {VideoTimeSource::kHeaderCameraClock, *time};
                }
            }
        }
        if (const auto zone = ParseZoneOffset(facts.zone_offset)) {
            const auto fields = ToUtcTime(*instant + *zone);
            if (fields) {
                if (auto time = OffsetShotTime(*fields, *zone)) {
                    return {VideoTimeSource::kHeaderInNamedZone, *time};
                }
            }
        }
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
