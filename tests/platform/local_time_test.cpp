/*
 * Converts between seconds since 1970 and local calendar fields in both directions, with the zone
 * set through TZ for each test. Both directions accept only 0 to kLatestTime and return an empty
 * optional outside it, so the tables sit on both edges of that range.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

// Leaves weekday, yearday and daylight_saving as LocalTime sets them, so the way back to seconds
// has to work without them.
LocalTime Fields(int y, int mo, int d, int h, int mi, int s) {
    LocalTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

struct ToLocalCase {
    std::int64_t seconds;
    // weekday counts from 0 for Sunday and yearday from 0 for January 1st: 15 November 2023 is a
    // Wednesday, 3, and day 318.
    std::optional<LocalTime> expected;  // weekday/yearday filled where given
};

TEST(LocalTime, ConvertsToLocalInsideTheAcceptedRangeOnly) {
    test::ScopedEnvironment tz("TZ", "Asia/Tokyo");
    auto with = [](LocalTime t, int weekday, int yearday) {
        t.weekday = weekday;
        t.yearday = yearday;
        return t;
    };
    const ToLocalCase cases[] = {
        {0, with(Fields(1970, 1, 1, 9, 0, 0), 4, 0)},
        {1700000000, with(Fields(2023, 11, 15, 7, 13, 20), 3, 318)},
        {951782400, with(Fields(2000, 2, 29, 9, 0, 0), 2, 59)},    // leap day
        {kLatestTime, with(Fields(3001, 1, 1, 8, 59, 59), 4, 0)},  // a Thursday
        {-1, std::nullopt},
        {kLatestTime + 1, std::nullopt},
        {INT64_MIN, std::nullopt},
        {INT64_MAX, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToLocalTime(c.seconds), c.expected) << c.seconds;
    }
}

struct FromLocalCase {
    const char* name;
    LocalTime local;
    std::optional<std::int64_t> expected;
};

// The limits apply to the resulting second, not to the local date. Tokyo is nine hours ahead of
// UTC, so 08:59:59 on 1 January 1970 is -1 and is refused, while 09:00:00 is 0 and passes.
TEST(LocalTime, ConvertsFromLocalAndRejectsWhatWindowsRejects) {
    test::ScopedEnvironment tz("TZ", "Asia/Tokyo");
    const FromLocalCase cases[] = {
        {"epoch", Fields(1970, 1, 1, 9, 0, 0), 0},
        {"one second before the epoch", Fields(1970, 1, 1, 8, 59, 59), std::nullopt},
        {"local midnight before the epoch", Fields(1970, 1, 1, 0, 0, 0), std::nullopt},
        {"1969", Fields(1969, 12, 31, 12, 0, 0), std::nullopt},
        {"ordinary", Fields(2023, 11, 15, 7, 13, 20), 1700000000},
        {"last second", Fields(3001, 1, 1, 8, 59, 59), kLatestTime},
        {"after the last second", Fields(3001, 1, 1, 9, 0, 0), std::nullopt},
        {"far future", Fields(9999, 1, 1, 0, 0, 0), std::nullopt},
        {"month 13 carries into the next year", Fields(2023, 13, 1, 0, 0, 0),
         1704034800},  // 2024-01-01 00:00 JST
        {"absurd year", Fields(INT32_MIN, 1, 1, 0, 0, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromLocalTime(c.local), c.expected) << c.name;
    }
}

TEST(LocalTime, FollowsTheZoneIncludingDaylightSaving) {
    test::ScopedEnvironment tz("TZ", "Europe/Berlin");
    const std::int64_t summer_noon = 1719828000;  // 2024-07-01 10:00 UTC
    auto local = ToLocalTime(summer_noon);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->hour, 12);
    EXPECT_TRUE(local->daylight_saving);
    // Noon is 10:00 UTC in July but 11:00 UTC in January; the offset has to come from the date and
    // the zone, as Fields says nothing about daylight saving.
    EXPECT_EQ(FromLocalTime(Fields(2024, 7, 1, 12, 0, 0)), summer_noon);
    EXPECT_EQ(FromLocalTime(Fields(2024, 1, 1, 12, 0, 0)), 1704106800);  // winter, UTC+1
}

}  // namespace
}  // namespace tavio
