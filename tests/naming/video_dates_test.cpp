// Video dates in the forms cameras and phones write them: AVI dates in any letter case and
// Nikon's tags, the user data's "date" box and its offsets, a maker's key naming the zone, and
// a movie header that the file's own GPS time shows to hold the camera's wall clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

using test::Be16;
using test::Be32;
using test::Be64;
using test::Box;
using test::Bytes;
using test::Cat;
using test::FullBox;
using test::TextBytes;

Bytes Le16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

Bytes Le32(std::uint32_t v) {
    return Cat({Le16(static_cast<std::uint16_t>(v)), Le16(static_cast<std::uint16_t>(v >> 16))});
}

// A RIFF chunk, padded to an even length.
Bytes Chunk(std::string_view id, const Bytes& body) {
    Bytes out = Cat({TextBytes(id), Le32(static_cast<std::uint32_t>(body.size())), body});
    if (body.size() % 2) out.push_back(0);
    return out;
}

Bytes List(std::string_view type, const Bytes& chunks) {
    return Chunk("LIST", Cat({TextBytes(type), chunks}));
}

Bytes Avi(const Bytes& chunks) {
    const Bytes body = Cat({TextBytes("AVI "), chunks, Chunk("JUNK", Bytes(16, 0))});
    return Cat({TextBytes("RIFF"), Le32(static_cast<std::uint32_t>(body.size())), body});
}

Bytes Text0(std::string_view text) {
    Bytes out = TextBytes(text);
    out.push_back(0);
    return out;
}

// Nikon's tags: a tag, the value's size, the value.
Bytes NikonTag(std::uint16_t tag, std::string_view text) {
    const Bytes value = Text0(text);
    return Cat({Le16(tag), Le16(static_cast<std::uint16_t>(value.size())), value});
}

struct AviCase {
    const char* name;
    Bytes file;
    std::string clock;  // "none": the file's time stamp serves
};

TEST(AviDates, DatesInAnyLetterCaseAndNikonsTags) {
    const test::ScopedEnvironment zone("TZ", "Europe/Berlin");
    const Bytes header = List("hdrl", Chunk("avih", Bytes(56, 0)));
    const auto idit = [&](std::string_view text) {
        return Avi(
            Cat({List("hdrl", Cat({Chunk("avih", Bytes(56, 0)), Chunk("IDIT", Text0(text))})),
                 List("movi", Bytes(32, 0))}));
    };
    const auto nikon = [&](const Bytes& tags) {
        return Avi(
            Cat({header, List("ncdt", Cat({Chunk("nctg", tags), Chunk("ncth", Bytes(8, 0))})),
                 List("movi", Bytes(32, 0))}));
    };
    const std::vector<AviCase> cases = {
        {"usual case", idit("Mon Sep 10 20:52:00 2012\n"), "2012-09-10 20:52:00"},
        {"capitals", idit("MON SEP 10 20:52:00 2012\n"), "2012-09-10 20:52:00"},
        {"small letters", idit("mon sep 10 20:52:00 2012"), "2012-09-10 20:52:00"},
        {"mixed, December", idit("tHU dEC 31 23:59:59 2015"), "2015-12-31 23:59:59"},
        {"no month of that name", idit("MON SEX 10 20:52:00 2012"), "none"},
        {"Nikon's shooting time",
         nikon(Cat({NikonTag(0x03, "NIKON"), NikonTag(0x13, "2012:09:10 20:52:00"),
                    NikonTag(0x14, "2012:09:10 20:53:00")})),
         "2012-09-10 20:52:00"},
        {"Nikon's time of making alone", nikon(NikonTag(0x14, "2012:09:10 20:53:00")),
         "2012-09-10 20:53:00"},
        {"Nikon's tag cut short", nikon(Cat({Le16(0x13), Le16(40), Text0("2012:09:10 20:52:00")})),
         "none"},
        {"IDIT before Nikon's tags",
         Avi(Cat({List("hdrl", Cat({Chunk("avih", Bytes(56, 0)),
                                    Chunk("IDIT", Text0("2012/09/10 08:00:00"))})),
                  List("ncdt", Chunk("nctg", NikonTag(0x13, "2012:09:10 20:52:00")))})),
         "2012-09-10 08:00:00"},
    };
    test::TempFolder dir;
    for (const AviCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "DSCN0001.AVI";
        ASSERT_TRUE(test::WriteBytes(path, c.file));
        const ShootingInfo info = ReadShootingInfo(path);
        if (c.clock == "none") {
            EXPECT_FALSE(info.hasTime);
            continue;
        }
        ASSERT_TRUE(info.hasTime);
        EXPECT_EQ(ClockText(info.time.clock), c.clock);
    }
}

const std::uint64_t kHeader = test::Seconds1904(2024, 5, 1, 10, 0, 0);

struct MovieCase {
    const char* name;
    Bytes file;
    // The wall clock of the name in Tokyo and in Berlin, and the instant in UTC.
    std::string tokyo, berlin, utc;
};

void ExpectMovies(const std::vector<MovieCase>& cases) {
    test::TempFolder dir;
    for (const MovieCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "MOV_0001.MP4";
        ASSERT_TRUE(test::WriteBytes(path, c.file));
        for (const char* tz : {"Asia/Tokyo", "Europe/Berlin"}) {
            SCOPED_TRACE(tz);
            const test::ScopedEnvironment zone("TZ", tz);
            const ShootingInfo info = ReadShootingInfo(path);
            ASSERT_TRUE(info.hasTime);
            EXPECT_EQ(ClockText(info.time.clock), tz[0] == 'A' ? c.tokyo : c.berlin);
            EXPECT_EQ(ClockText(*ToUtcTime(info.time.instant)), c.utc);
        }
    }
}

Bytes UserDataBox(std::string_view type, const Bytes& body) {
    return Box("udta", Box(type, body));
}

TEST(MovieDates, PhonesUserDataDateInEachFormAndOffset) {
    using test::Movie, test::MovieHeader;
    const auto bare = [](std::string_view text) { return UserDataBox("date", TextBytes(text)); };
    const auto quicktime = [](std::string_view text) {
        return UserDataBox("date", Cat({Be16(static_cast<std::uint16_t>(text.size())), Be16(0x55C4),
                                        TextBytes(text)}));
    };
    const auto full = [](std::string_view text) {
        return UserDataBox("date", Cat({Be32(0), Be16(0x55C4), Text0(text)}));
    };
    const std::vector<MovieCase> cases = {
        {"bare text, +0100", Movie({MovieHeader(kHeader, 30), bare("2024-05-01T11:00:00+0100")}),
         "2024-05-01 11:00:00", "2024-05-01 11:00:00", "2024-05-01 10:00:00"},
        {"bare text, +01:00", Movie({MovieHeader(kHeader, 30), bare("2024-05-01T11:00:00+01:00")}),
         "2024-05-01 11:00:00", "2024-05-01 11:00:00", "2024-05-01 10:00:00"},
        {"QuickTime text, -0700",
         Movie({MovieHeader(kHeader, 30), quicktime("2024-05-01T03:00:00-0700")}),
         "2024-05-01 03:00:00", "2024-05-01 03:00:00", "2024-05-01 10:00:00"},
        {"full box with language, +05:30",
         Movie({MovieHeader(kHeader, 30), full("2024-05-01 15:30:00+05:30")}),
         "2024-05-01 15:30:00", "2024-05-01 15:30:00", "2024-05-01 10:00:00"},
        {"no header, EXIF-style date with offset", Movie({bare("2024:05:01 11:00:00+0100")}),
         "2024-05-01 11:00:00", "2024-05-01 11:00:00", "2024-05-01 10:00:00"},
        {"without an offset the header wins",
         Movie({MovieHeader(kHeader, 30), bare("2024-05-01T08:00:00")}), "2024-05-01 19:00:00",
         "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"Samsung's key names the zone of the UTC header",
         Movie({MovieHeader(kHeader, 30),
                test::MetadataKey("com.samsung.android.utc_offset", "+0100")}),
         "2024-05-01 11:00:00", "2024-05-01 11:00:00", "2024-05-01 10:00:00"},
        {"Samsung's key, -03:00",
         Movie({MovieHeader(kHeader, 30),
                test::MetadataKey("com.samsung.android.utc_offset", "-03:00")}),
         "2024-05-01 07:00:00", "2024-05-01 07:00:00", "2024-05-01 10:00:00"},
        {"a key naming no zone leaves the header in the computer's",
         Movie({MovieHeader(kHeader, 30),
                test::MetadataKey("com.samsung.android.utc_offset", "CET")}),
         "2024-05-01 19:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
    };
    ExpectMovies(cases);
}

// A camera's clip XML in a metadata box, as Sony's cameras write it.
Bytes ClipXml(std::string_view creation) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NonRealTimeMeta><Duration value=\"300\"/>"
        "<CreationDate " +
        std::string(creation) + "/><Device manufacturer=\"Sony\"/></NonRealTimeMeta>";
    const Bytes hdlr = FullBox("hdlr", 0, Cat({Be32(0), TextBytes("nrtm"), Bytes(13, 0)}));
    return FullBox("meta", 0, Cat({hdlr, FullBox("xml ", 0, TextBytes(xml))}));
}

TEST(MovieDates, CamerasClipXmlNamesTheZone) {
    using test::Movie, test::MovieHeader;
    const Bytes ftyp = Box("ftyp", Cat({TextBytes("XAVC"), Be32(0), TextBytes("XAVCmp42")}));
    const std::vector<MovieCase> cases = {
        {"in the movie box",
         Movie({MovieHeader(kHeader, 30), ClipXml("value=\"2024-05-01T19:00:00+09:00\"")}),
         "2024-05-01 19:00:00", "2024-05-01 19:00:00", "2024-05-01 10:00:00"},
        {"at the top level",
         Cat({ftyp, ClipXml("value=\"2024-05-01T12:00:00+02:00\""), Box("mdat", Bytes(32, 0)),
              Box("moov", MovieHeader(kHeader, 30))}),
         "2024-05-01 12:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"the value after another attribute",
         Movie(
             {MovieHeader(kHeader, 30), ClipXml("kind=\"x\" value=\"2024-05-01T12:00:00+0200\"")}),
         "2024-05-01 12:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"no value in the element: the header",
         Movie({MovieHeader(kHeader, 30), ClipXml("kind=\"x\"")}), "2024-05-01 19:00:00",
         "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
    };
    ExpectMovies(cases);
}

// GPMF's records: key, type, size of one value, count, the values padded to four bytes.
Bytes Klv(std::string_view key, char type, std::uint8_t size, std::uint16_t count,
          const Bytes& value) {
    Bytes out =
        Cat({TextBytes(key), Bytes{static_cast<std::uint8_t>(type), size}, Be16(count), value});
    while (out.size() % 4)
        out.push_back(0);
    return out;
}

Bytes Nest(std::string_view key, const Bytes& inside) {
    return Klv(key, 0, 1, static_cast<std::uint16_t>(inside.size()), inside);
}

// An action camera's movie: its telemetry's first sample in the media data, the GPS time in it,
// and a track whose sample tables point there.
Bytes ActionMovie(std::uint64_t header, const std::string& gps_utc, bool wide_offsets = false,
                  std::string_view format = "gpmd", const Bytes& stream = {}) {
    const Bytes ftyp = Box("ftyp", Cat({TextBytes("mp41"), Be32(0), TextBytes("mp41")}));
    const Bytes gpsu = Nest(
        "STRM",
        Cat({Klv("STNM", 'c', 3, 1, TextBytes("GPS")), Klv("GPSF", 'L', 4, 1, Be32(3)),
             Klv("GPSU", 'U', 16, 1, TextBytes(gps_utc)), Klv("GPS5", 'l', 20, 2, Bytes(40, 0))}));
    const Bytes sample =
        Nest("DEVC", Cat({Klv("DVID", 'L', 4, 1, Be32(1)), stream.empty() ? gpsu : stream}));
    const std::uint32_t at = static_cast<std::uint32_t>(ftyp.size() + 8);
    const Bytes stsd =
        FullBox("stsd", 0, Cat({Be32(1), Be32(16), TextBytes(format), Bytes(6, 0), Be16(1)}));
    const Bytes stco = wide_offsets ? FullBox("co64", 0, Cat({Be32(1), Be64(at)}))
                                    : FullBox("stco", 0, Cat({Be32(1), Be32(at)}));
    const Bytes stsz = FullBox(
        "stsz", 0, Cat({Be32(0), Be32(1), Be32(static_cast<std::uint32_t>(sample.size()))}));
    const Bytes hdlr = FullBox("hdlr", 0, Cat({Be32(0), TextBytes("meta"), Bytes(13, 0)}));
    const Bytes track =
        Box("trak", Box("mdia", Cat({hdlr, Box("minf", Box("stbl", Cat({stsd, stco, stsz})))})));
    return Cat(
        {ftyp, Box("mdat", sample), Box("moov", Cat({test::MovieHeader(header, 60), track}))});
}

// A newer action camera's GPS stream: its scales, its record type, one GPS9 record with the
// days since 2000 and the milliseconds since midnight.
Bytes Gps9Stream(std::int32_t days, std::int32_t milliseconds, std::uint16_t fix = 3) {
    Bytes scale;
    for (const std::uint32_t v : {10000000u, 10000000u, 1000u, 1000u, 100u, 1u, 1000u, 100u, 1u})
        scale = Cat({scale, Be32(v)});
    const Bytes record =
        Cat({Be32(356000000), Be32(1397000000), Be32(20000), Be32(0), Be32(0),
             Be32(static_cast<std::uint32_t>(days)), Be32(static_cast<std::uint32_t>(milliseconds)),
             Be16(150), Be16(fix)});
    return Nest("STRM",
                Cat({Klv("SCAL", 'l', 4, 9, scale), Klv("TYPE", 'c', 9, 1, TextBytes("lllllllSS")),
                     Klv("GPS9", '?', 32, 1, record)}));
}

TEST(MovieDates, GpsTimeShowsTheHeaderHoldsTheCamerasClock) {
    // The camera's clock says 12:00 in a zone two hours east of UTC; its GPS 10:00:01 UTC.
    const std::uint64_t camera = test::Seconds1904(2024, 5, 1, 12, 0, 0);
    const std::vector<MovieCase> cases = {
        {"GPS two hours before the header", ActionMovie(camera, "240501100001.000"),
         "2024-05-01 12:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"64-bit chunk offsets", ActionMovie(camera, "240501100001.000", true),
         "2024-05-01 12:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"a zone five hours west of UTC", ActionMovie(camera, "240501165950.500"),
         "2024-05-01 12:00:00", "2024-05-01 12:00:00", "2024-05-01 17:00:00"},
        {"a half-hour zone", ActionMovie(camera, "240501063000.000"), "2024-05-01 12:00:00",
         "2024-05-01 12:00:00", "2024-05-01 06:30:00"},
        {"GPS as the header: UTC, shown in the zone", ActionMovie(camera, "240501120002.000"),
         "2024-05-01 21:00:00", "2024-05-01 14:00:00", "2024-05-01 12:00:00"},
        {"GPS no zone away: the header stays UTC", ActionMovie(camera, "240501095300.000"),
         "2024-05-01 21:00:00", "2024-05-01 14:00:00", "2024-05-01 12:00:00"},
        {"GPS days away: the header stays UTC", ActionMovie(camera, "240428100000.000"),
         "2024-05-01 21:00:00", "2024-05-01 14:00:00", "2024-05-01 12:00:00"},
        {"no GPS fix written", ActionMovie(camera, "000000000000.000"), "2024-05-01 21:00:00",
         "2024-05-01 14:00:00", "2024-05-01 12:00:00"},
        // 2024-05-01 is day 8887 since 2000-01-01.
        {"a GPS9 record", ActionMovie(camera, "", false, "gpmd", Gps9Stream(8887, 36001250)),
         "2024-05-01 12:00:00", "2024-05-01 12:00:00", "2024-05-01 10:00:00"},
        {"a GPS9 record without a fix",
         ActionMovie(camera, "", false, "gpmd", Gps9Stream(8887, 36001250, 0)),
         "2024-05-01 21:00:00", "2024-05-01 14:00:00", "2024-05-01 12:00:00"},
        {"a track of another format", ActionMovie(camera, "240501100001.000", false, "tmcd"),
         "2024-05-01 21:00:00", "2024-05-01 14:00:00", "2024-05-01 12:00:00"},
    };
    ExpectMovies(cases);
}

}  // namespace
}  // namespace tavio
