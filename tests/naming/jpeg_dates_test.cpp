// JPEG dates beyond DateTimeOriginal and DateTime, in their order: DateTimeDigitized, the XMP
// packet's three dates with their offsets, then FLIR thermal cameras' FFF block, Reconyx trail
// cameras' maker note, old Canon cameras' CIFF block and Olympus' PictureInfo text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "naming/shooting_info.h"
#include "platform/local_time.h"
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
using test::Cat;
using test::ExifBuilder;
using test::TextBytes;

Bytes Segment(std::uint8_t marker, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    return Cat({Bytes{0xFF, marker, static_cast<std::uint8_t>(length >> 8),
                      static_cast<std::uint8_t>(length)},
                payload});
}

// A JPEG without EXIF: the segments, then the picture data and its end.
Bytes Jpeg(const Bytes& segments) {
    return Cat({Bytes{0xFF, 0xD8}, segments, Segment(0xDA, Bytes(10, 0)), Bytes(64, 0x55),
                Bytes{0xFF, 0xD9}});
}

// A JPEG with an EXIF block, first unless segments come `before` it, others after it.
Bytes JpegWithExif(const ExifBuilder& exif, const Bytes& after, const Bytes& before = {}) {
    return Cat({Bytes{0xFF, 0xD8}, before, exif.App1(), after, Segment(0xDA, Bytes(10, 0)),
                Bytes(64, 0x55), Bytes{0xFF, 0xD9}});
}

Bytes Xmp(std::string_view properties) {
    const std::string packet =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta "
        "xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description rdf:about=\"\" " +
        std::string(properties) + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    return Segment(0xE1, Cat({TextBytes(std::string_view("http://ns.adobe.com/xap/1.0/\0", 29)),
                              TextBytes(packet)}));
}

Bytes Put32(std::uint32_t v, bool big_endian) {
    return big_endian
               ? test::Be32(v)
               : Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

Bytes Put16(std::uint16_t v, bool big_endian) {
    return big_endian ? test::Be16(v)
                      : Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

// A CIFF heap: the records' data, their table, the table's offset.
Bytes Heap(const Bytes& data, std::uint16_t type, bool big_endian) {
    return Cat({data, Put16(1, big_endian), Put16(type, big_endian),
                Put32(static_cast<std::uint32_t>(data.size()), big_endian), Put32(0, big_endian),
                Put32(static_cast<std::uint32_t>(data.size()), big_endian)});
}

std::uint32_t CameraSeconds(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::uint32_t>(
        *FromUtcTime(CalendarTime(year, month, day, hour, minute, second)));
}

// An old Canon camera's APP0: the CIFF header, then a root heap holding the image properties'
// heap that holds the captured time.
Bytes Ciff(bool big_endian, std::uint32_t seconds) {
    const Bytes captured =
        Cat({Put32(seconds, big_endian), Put32(0, big_endian), Put32(0x80000000u, big_endian)});
    const Bytes properties = Heap(captured, 0x180E, big_endian);
    const Bytes root = Heap(properties, 0x300A, big_endian);
    return Segment(0xE0,
                   Cat({TextBytes(big_endian ? "MM" : "II"), Put32(26, big_endian),
                        TextBytes("HEAPJPGM"), Put32(0x00010002, big_endian), Bytes(8, 0), root}));
}

Bytes PictureInfo(std::uint32_t seconds) {
    return Segment(0xEC, TextBytes("[picture info]\r\nTimeDate=" + std::to_string(seconds) +
                                   "\r\nShutter=1/60\r\n[end]\r\n"));
}

// A FLIR thermal camera's FFF block: the header (its byte order by its version), a directory of
// one camera record, the record with the time at 0x384 (its own byte order by its first value),
// cut into APP1 parts of `part` bytes.
Bytes Flir(bool big_endian, bool record_big, std::uint32_t seconds, std::int16_t west,
           std::size_t part) {
    Bytes record(0x400, 0);
    const auto put = [&](std::size_t at, const Bytes& v) {
        std::copy(v.begin(), v.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, Put16(2, record_big));
    put(0x384, Cat({Put32(seconds, record_big), Put32(250, record_big),
                    Put16(static_cast<std::uint16_t>(west), record_big)}));
    const std::uint32_t directory = 64;
    const std::uint32_t at = directory + 32;
    const Bytes fff =
        Cat({TextBytes(std::string_view("FFF\0", 4)), TextBytes("ACME thermal    "),
             Put32(100, big_endian), Put32(directory, big_endian), Put32(1, big_endian),
             Bytes(32, 0), Put16(0x20, big_endian), Put16(1, big_endian), Put32(100, big_endian),
             Put32(1, big_endian), Put32(at, big_endian),
             Put32(static_cast<std::uint32_t>(record.size()), big_endian), Bytes(12, 0), record});
    Bytes out;
    const std::size_t parts = (fff.size() + part - 1) / part;
    for (std::size_t i = 0; i < parts; ++i) {
        const auto from = fff.begin() + static_cast<std::ptrdiff_t>(i * part);
        const auto to =
            fff.begin() + static_cast<std::ptrdiff_t>(std::min(fff.size(), (i + 1) * part));
        out = Cat({out, Segment(0xE1, Cat({TextBytes(std::string_view("FLIR\0", 5)),
                                           Bytes{1, static_cast<std::uint8_t>(i),
                                                 static_cast<std::uint8_t>(parts - 1)},
                                           Bytes(from, to)}))});
    }
    return out;
}

// A Reconyx HyperFire trail camera's EXIF: no dates, its maker note with the shooting time as
// six 16-bit values from the seconds to the year.
ExifBuilder HyperFire(std::uint16_t version = 0xF101) {
    const std::vector<std::uint16_t> values = {version, 3, 1,  0,  0x0804, 0x07DF, 0x4D20, 1,    0,
                                               12,      0, 58, 30, 4,      3,      8,      2015, 3};
    Bytes note;
    for (const std::uint16_t v : values)
        note = Cat({note, Put16(v, false)});
    note.resize(80, 0);
    ExifBuilder b(false);
    b.Text(test::kMake, "RECONYX").Text(test::kModel, "HC500 HYPERFIRE");
    b.AddExif({0x927C, 7, static_cast<std::uint32_t>(note.size()), note, {}});
    return b;
}

struct JpegCase {
    const char* name;
    Bytes file;
    std::string tokyo, berlin;  // the name's wall clock in each zone; "none": no date
};

TEST(JpegDates, DatesBeyondTheExifOnesInTheirOrder) {
    const std::uint32_t canon = CameraSeconds(2001, 6, 2, 14, 3, 4);
    const std::uint32_t olympus = CameraSeconds(2000, 8, 13, 16, 30, 0);
    const std::uint32_t flir = CameraSeconds(2024, 5, 1, 8, 0, 0);  // UTC
    const Bytes all_three =
        Xmp("exif:DateTimeOriginal=\"2024-05-01T09:00:00+02:00\" "
            "xmp:CreateDate=\"2024-05-01T10:00:00\" "
            "photoshop:DateCreated=\"2024-05-01T11:00:00\">");
    const std::vector<JpegCase> cases = {
        {"XMP DateTimeOriginal with its offset: as written",
         Jpeg(Xmp("exif:DateTimeOriginal=\"2024-05-01T09:00:00+02:00\">")), "2024-05-01 09:00:00",
         "2024-05-01 09:00:00"},
        {"offset without a colon", Jpeg(Xmp("xmp:CreateDate=\"2024-05-01T09:00:00-0500\">")),
         "2024-05-01 09:00:00", "2024-05-01 09:00:00"},
        {"UTC: shown in the zone", Jpeg(Xmp("xmp:CreateDate=\"2024-05-01T09:00:00Z\">")),
         "2024-05-01 18:00:00", "2024-05-01 11:00:00"},
        {"no zone: a wall clock", Jpeg(Xmp("photoshop:DateCreated=\"2024-05-01T11:00:00\">")),
         "2024-05-01 11:00:00", "2024-05-01 11:00:00"},
        {"an element, the older prefix",
         Jpeg(Xmp("><xap:CreateDate>2024-05-01T10:00:00</xap:CreateDate>")), "2024-05-01 10:00:00",
         "2024-05-01 10:00:00"},
        {"all three: DateTimeOriginal", Jpeg(all_three), "2024-05-01 09:00:00",
         "2024-05-01 09:00:00"},
        {"CreateDate before DateCreated",
         Jpeg(Xmp("photoshop:DateCreated=\"2024-05-01T11:00:00\" "
                  "xmp:CreateDate=\"2024-05-01T10:00:00\">")),
         "2024-05-01 10:00:00", "2024-05-01 10:00:00"},
        {"a date without a time is none", Jpeg(Xmp("photoshop:DateCreated=\"2024-05-01\">")),
         "none", "none"},
        {"EXIF DateTime before XMP",
         JpegWithExif(ExifBuilder(false).Text(test::kDateTime, "2024:05:02 08:00:00"), all_three),
         "2024-05-02 08:00:00", "2024-05-02 08:00:00"},
        {"EXIF DateTimeDigitized before XMP",
         JpegWithExif(ExifBuilder(true).ExifText(test::kDateTimeDigitized, "2024:05:02 07:00:00"),
                      all_three),
         "2024-05-02 07:00:00", "2024-05-02 07:00:00"},
        {"EXIF behind JFIF: its DateTimeDigitized before XMP",
         JpegWithExif(ExifBuilder(false).ExifText(test::kDateTimeDigitized, "2024:05:02 07:00:00"),
                      all_three, test::JfifSegment()),
         "2024-05-02 07:00:00", "2024-05-02 07:00:00"},
        {"EXIF without a date, then XMP",
         JpegWithExif(ExifBuilder(true).Text(test::kMake, "ACME"), all_three),
         "2024-05-01 09:00:00", "2024-05-01 09:00:00"},
        {"FLIR's camera record, its zone one hour east", Jpeg(Flir(true, false, flir, -60, 300)),
         "2024-05-01 09:00:00", "2024-05-01 09:00:00"},
        {"FLIR, all big-endian, one part", Jpeg(Flir(true, true, flir, 300, 4000)),
         "2024-05-01 03:00:00", "2024-05-01 03:00:00"},
        {"FLIR, a little-endian header", Jpeg(Flir(false, false, flir, 0, 500)),
         "2024-05-01 08:00:00", "2024-05-01 08:00:00"},
        {"FLIR's zone past any offset: no date", Jpeg(Flir(true, false, flir, 2000, 500)), "none",
         "none"},
        {"FLIR before CIFF", Jpeg(Cat({Ciff(false, canon), Flir(true, false, flir, -60, 300)})),
         "2024-05-01 09:00:00", "2024-05-01 09:00:00"},
        {"XMP before FLIR", Jpeg(Cat({Flir(true, false, flir, -60, 300), all_three})),
         "2024-05-01 09:00:00", "2024-05-01 09:00:00"},
        {"Reconyx's maker note", HyperFire().Jpeg(), "2015-08-03 04:30:58", "2015-08-03 04:30:58"},
        {"Reconyx's note behind JFIF", JpegWithExif(HyperFire(), {}, test::JfifSegment()),
         "2015-08-03 04:30:58", "2015-08-03 04:30:58"},
        {"a maker note of another version", HyperFire(0x0001).Jpeg(), "none", "none"},
        {"EXIF DateTimeOriginal before the maker note",
         HyperFire().ExifText(test::kDateTimeOriginal, "2015:08:03 05:00:00").Jpeg(),
         "2015-08-03 05:00:00", "2015-08-03 05:00:00"},
        {"XMP before the maker note", JpegWithExif(HyperFire(), all_three), "2024-05-01 09:00:00",
         "2024-05-01 09:00:00"},
        {"FLIR before the maker note", JpegWithExif(HyperFire(), Flir(true, false, flir, -60, 300)),
         "2024-05-01 09:00:00", "2024-05-01 09:00:00"},
        {"the maker note before CIFF", JpegWithExif(HyperFire(), Ciff(false, canon)),
         "2015-08-03 04:30:58", "2015-08-03 04:30:58"},
        {"Canon's CIFF, little-endian", Jpeg(Ciff(false, canon)), "2001-06-02 14:03:04",
         "2001-06-02 14:03:04"},
        {"Canon's CIFF, big-endian", Jpeg(Ciff(true, canon)), "2001-06-02 14:03:04",
         "2001-06-02 14:03:04"},
        {"CIFF after a JFIF segment", Jpeg(Cat({test::JfifSegment(), Ciff(false, canon)})),
         "2001-06-02 14:03:04", "2001-06-02 14:03:04"},
        {"Olympus' PictureInfo", Jpeg(PictureInfo(olympus)), "2000-08-13 16:30:00",
         "2000-08-13 16:30:00"},
        {"XMP before the makers' dates",
         Jpeg(Cat({PictureInfo(olympus), Ciff(false, canon), all_three})), "2024-05-01 09:00:00",
         "2024-05-01 09:00:00"},
        {"CIFF before PictureInfo", Jpeg(Cat({PictureInfo(olympus), Ciff(false, canon)})),
         "2001-06-02 14:03:04", "2001-06-02 14:03:04"},
        {"a scan from before 1971 stays 1971",
         Jpeg(Xmp("exif:DateTimeOriginal=\"1965-06-01T12:00:00\">")), "1971-06-01 12:00:00",
         "1971-06-01 12:00:00"},
        {"a date after the picture data is not read",
         Cat({Bytes{0xFF, 0xD8}, Segment(0xDA, Bytes(10, 0)),
              Xmp("xmp:CreateDate=\"2024-05-01T10:00:00\">"), Bytes{0xFF, 0xD9}}),
         "none", "none"},
        {"nothing dated", Jpeg(Cat({test::JfifSegment(), test::CommentSegment("hello")})), "none",
         "none"},
    };
    test::TempFolder dir;
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "IMG_0001.JPG";
        ASSERT_TRUE(test::WriteBytes(path, c.file));
        for (const char* tz : {"Asia/Tokyo", "Europe/Berlin"}) {
            SCOPED_TRACE(tz);
            const test::ScopedEnvironment zone("TZ", tz);
            const ShootingInfo info = ReadShootingInfo(path);
            const std::string& want = tz[0] == 'A' ? c.tokyo : c.berlin;
            if (want == "none") {
                EXPECT_FALSE(info.hasTime);
                continue;
            }
            ASSERT_TRUE(info.hasTime);
            EXPECT_EQ(ClockText(info.time.clock), want);
        }
    }
}

}  // namespace
}  // namespace tavio
