// Shooting times of videos and HEIC pictures written box by box, the date texts they carry, and
// the rule for a movie header that a camera filled with its own wall clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "naming/date_text.h"
#include "naming/shooting_info.h"
#include "naming/video_time.h"
#include "support/files.h"
#include "support/naming_box_writer.h"
#include "support/naming_exif_builder.h"
#include "support/naming_time.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using test::ClockText;

using test::Bytes;

std::string UtcText(std::int64_t instant) {
    return ClockText(*ToUtcTime(instant));
}

const std::uint64_t kHeader = test::Seconds1904(2024, 5, 1, 10, 0, 0);

struct VideoCase {
    const char* name;
    Bytes file;
    // The wall clock of the name in Tokyo and in Berlin, and the instant in UTC; "none" when
    // the file's time stamp must serve.
    std::string tokyo, berlin, utc;
};

TEST(VideoTime, EachDateVariantGivesItsWallClockAndInstant) {
    using test::MetadataKey, test::Movie, test::MovieHeader, test::UserDataText, test::UserDataXmp;
    const std::vector<VideoCase> cases = {
        {"header only: UTC, shown in the zone", Movie({MovieHeader(kHeader, 30)}),
         "2024-05-01 19:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"64-bit header", Movie({MovieHeader(kHeader, 30, 1)}), "2024-05-01 19:00:00",
         "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"zero header: no date, not 1904", Movie({MovieHeader(0, 30)}), "none", "none", "none"},
        {"key with its offset wins, as written",
         Movie({MovieHeader(kHeader, 30),
                MetadataKey("com.apple.quicktime.creationdate", "2024-05-01T19:30:00+0900")}),
         "2024-05-01 19:30:00", "2024-05-01 19:30:00", "2024-05-01 10:30:00"},
        {"user-data day with its offset",
         Movie({MovieHeader(kHeader, 30), UserDataText("\xA9"
                                                       "day",
                                                       "2024-05-01T06:15:00-04:00")}),
         "2024-05-01 06:15:00", "2024-05-01 06:15:00", "2024-05-01 10:15:00"},
        {"XMP CreateDate with its offset",
         Movie({MovieHeader(kHeader, 30), UserDataXmp("2024-05-01T12:05:00+02:00")}),
         "2024-05-01 12:05:00", "2024-05-01 12:05:00", "2024-05-01 10:05:00"},
        {"the key before the user-data day",
         Movie({UserDataText("\xA9"
                             "day",
                             "2024-05-01T06:15:00-04:00"),
                MetadataKey("com.apple.quicktime.creationdate", "2024-05-01T19:30:00+09:00")}),
         "2024-05-01 19:30:00", "2024-05-01 19:30:00", "2024-05-01 10:30:00"},
        {"a date marked Z is UTC, shown in the zone",
         Movie({MovieHeader(0, 30),
                MetadataKey("com.apple.quicktime.creationdate", "2024-05-01T10:20:00Z")}),
         "2024-05-01 19:20:00", "2024-05-01 12:20:00", "2024-05-01 10:20:00"},
        {"the header before a date marked UTC",
         Movie({MovieHeader(kHeader, 30), UserDataText("\xA9"
                                                       "day",
                                                       "2024-05-01T10:20:00Z")}),
         "2024-05-01 19:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"a zone-less date only without a header",
         Movie({MovieHeader(0, 30), UserDataText("\xA9"
                                                 "day",
                                                 "2024-05-01 08:00:00")}),
         "2024-05-01 08:00:00", "2024-05-01 08:00:00", ""},
        {"an all-zero date is absent: the header serves",
         Movie({MovieHeader(kHeader, 30),
                MetadataKey("com.apple.quicktime.creationdate", "0000-00-00T00:00:00+0000")}),
         "2024-05-01 19:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
    };
    test::TempFolder dir;
    for (const char* zone : {"Asia/Tokyo", "Europe/Berlin"}) {
        const test::ScopedEnvironment tz("TZ", zone);
        const bool tokyo = std::string(zone) == "Asia/Tokyo";
        for (const VideoCase& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            const std::string path = dir / "clip.mp4";
            test::WriteBytes(path, c.file);
            const ShootingInfo info = ReadShootingInfo(path);
            const std::string& clock = tokyo ? c.tokyo : c.berlin;
            if (clock == "none") {
                EXPECT_FALSE(info.hasTime);
                EXPECT_FALSE(info.read);
                continue;
            }
            ASSERT_TRUE(info.hasTime);
            EXPECT_EQ(ClockText(info.time.clock), clock);
            // A zone-less date's instant depends on the zone; the others' do not.
            if (!c.utc.empty()) {
                EXPECT_EQ(UtcText(info.time.instant), c.utc);
            }
        }
    }
}

TEST(VideoTime, MakerAndModelComeFromTheMetadataKeys) {
    test::TempFolder dir;
    const std::string path = dir / "IMG_0001.MOV";
    test::WriteBytes(path, test::Movie({test::MovieHeader(kHeader, 5),
                                        test::MetadataKey("com.apple.quicktime.make", "Apple"),
                                        test::UserDataText("\xA9"
                                                           "mod",
                                                           "iPhone 15 Pro")}));
    const ShootingInfo info = ReadShootingInfo(path);
    EXPECT_EQ(info.maker, "Apple");
    EXPECT_EQ(info.model, "iPhone 15 Pro");
}

// The twin's EXIF wall clock tells a header in local time from one in UTC.
TEST(VideoTime, TwinShowsWhetherTheHeaderHoldsTheCamerasWallClock) {
    const test::ScopedEnvironment tz("TZ", "Asia/Tokyo");
    IsoMediaFacts facts;
    facts.header_creation = test::Seconds1904(2005, 8, 11, 14, 3, 54);
    facts.duration_seconds = 20;
    const VideoTime video = ChooseVideoTime(facts);
    ASSERT_EQ(video.source, VideoTimeSource::kMovieHeader);
    ASSERT_EQ(ClockText(video.time.clock), "2005-08-11 23:03:54");
    const auto twin = [](int hour, int minute, int second) {
        return CalendarTime(2005, 8, 11, hour, minute, second);
    };
    // A THM written at the recording's start or end matches the header's own fields.
    for (const LocalTime& local : {twin(14, 3, 54), twin(14, 4, 14), twin(14, 3, 0)}) {
        const auto taken = HeaderAsTwinClock(video, facts, local);
        ASSERT_TRUE(taken) << ClockText(local);
        EXPECT_EQ(ClockText(taken->clock), "2005-08-11 14:03:54");
        EXPECT_EQ(UtcText(taken->instant), "2005-08-11 05:03:54");
    }
    // A twin that agrees with the header read as UTC, or with neither, leaves it UTC.
    EXPECT_FALSE(HeaderAsTwinClock(video, facts, twin(23, 4, 0)));
    EXPECT_FALSE(HeaderAsTwinClock(video, facts, twin(17, 0, 0)));
    EXPECT_FALSE(HeaderAsTwinClock(video, facts, twin(14, 5, 30)));  // past the end + a minute
}

TEST(DateText, ShapesZonesAndUnknownDates) {
    struct Case {
        const char* text;
        std::optional<std::string> clock;
        DateText::Zone zone;
        std::int32_t offset;
    };
    const std::vector<Case> cases = {
        {"2024-05-01T19:30:00+09:00", "2024-05-01 19:30:00", DateText::kOffset, 9 * 3600},
        {"2024-05-01T19:30:00+0530", "2024-05-01 19:30:00", DateText::kOffset, 19800},
        {"2024-05-01T19:30:00-03", "2024-05-01 19:30:00", DateText::kOffset, -3 * 3600},
        {"2024-05-01T19:30:00.123Z", "2024-05-01 19:30:00", DateText::kUtc, 0},
        {"2024-05-01T19:30:00-00:00", "2024-05-01 19:30:00", DateText::kUtc, 0},
        {"2024-05-01T19:30:00+00:00", "2024-05-01 19:30:00", DateText::kOffset, 0},
        {"2024:05:01 19:30:00", "2024-05-01 19:30:00", DateText::kNoZone, 0},
        {"2009/10/27 12:14", "2009-10-27 12:14:00", DateText::kNoZone, 0},
        {"2024-05-01T19:30:00\n", "2024-05-01 19:30:00", DateText::kNoZone, 0},
        {"1969-13-40T25:61:61", "1971-12-31 23:59:59", DateText::kNoZone, 0},
        {"0000-00-00T00:00:00Z", std::nullopt, DateText::kNoZone, 0},
        {"2017", std::nullopt, DateText::kNoZone, 0},
        {"2024-05-01", std::nullopt, DateText::kNoZone, 0},
        {"2024-05-01T19:30:00 PST", std::nullopt, DateText::kNoZone, 0},
        {"    :  :     :  :  ", std::nullopt, DateText::kNoZone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = ParseDateText(c.text);
        ASSERT_EQ(date.has_value(), c.clock.has_value());
        if (!date) continue;
        EXPECT_EQ(ClockText(date->fields), *c.clock);
        EXPECT_EQ(date->zone, c.zone);
        EXPECT_EQ(date->offset_seconds, c.offset);
    }
    const auto ctime = ParseCtimeText("Mon Mar  3 15:04:43 2003\n");
    ASSERT_TRUE(ctime);
    EXPECT_EQ(ClockText(ctime->fields), "2003-03-03 15:04:43");
    EXPECT_FALSE(ParseCtimeText("Mon Xyz 10 15:04:43 2003"));
}

TEST(IsoPicture, HeicExifItemIsReadInPlace) {
    const test::ScopedEnvironment tz("TZ", "Europe/Berlin");
    test::TempFolder dir;
    for (bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "MM" : "II");
        const Bytes tiff = test::ExifBuilder(big_endian)
                               .Text(0x010F, "Apple")
                               .Text(0x0110, "iPhone 15 Pro")
                               .Short(0x0112, 6)
                               .Text(0x0132, "2024:07:01 09:00:00")
                               .ExifText(0x9003, "2024:03:31 02:30:00")
                               .Tiff();
        const std::string path = dir / "IMG_0001.HEIC";
        test::WriteBytes(path, test::HeicWithExif(tiff));
        const ShootingInfo info = ReadShootingInfo(path);
        ASSERT_TRUE(info.hasTime);
        EXPECT_EQ(ClockText(info.time.clock), "2024-03-31 02:30:00");
        EXPECT_EQ(info.orientation, 6);
        EXPECT_EQ(info.maker, "Apple");
        EXPECT_EQ(info.model, "iPhone 15 Pro");
    }
}

TEST(ShootingInfo, FormatsByExtensionWhateverTheCase) {
    EXPECT_EQ(FormatOfName("a/IMG_0001.jpeg"), MediaFormat::kJpeg);
    EXPECT_EQ(FormatOfName("MVI_0001.thm"), MediaFormat::kJpeg);
    EXPECT_EQ(FormatOfName("x.Cr2"), MediaFormat::kTiffRaw);
    EXPECT_EQ(FormatOfName("x.cr3"), MediaFormat::kIsoPicture);
    EXPECT_EQ(FormatOfName("x.3gp"), MediaFormat::kIsoVideo);
    EXPECT_EQ(FormatOfName("00001.m2ts"), MediaFormat::kAvchd);
    EXPECT_EQ(FormatOfName("x.xmp"), MediaFormat::kUnknown);
    EXPECT_EQ(FormatOfName("MOV"), MediaFormat::kUnknown);
}

}  // namespace
}  // namespace tavio
