/*
 * Builds small JPEG files in memory, varies or damages them, and checks the shooting information
 * read back. ParseApp1 handles an Exif segment placed directly after the start-of-image marker;
 * Read can also fall back on the kit's decoder when that attempt fails. A test chooses its path
 * through ParseBoth or ReadFile, and a JFIF segment put first forces the fallback. Expected times
 * are Tokyo seconds, so TZ must be set before a date is converted. Status 0 means success even
 * without a date, which is why some tests look at hasTime as well.
 */
#include "naming/exif_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/exif_fallback.h"
#include "support/naming_exif_builder.h"
#include "support/naming_time.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using test::Bytes;
using test::ExifBuilder;
using test::TextBytes;
using test::TiffEntry;
using test::TokyoSeconds;

// Google Test constructs a new fixture for each TEST_F, so zone and folder are set up afresh and
// no result carries over. The helpers return a value and therefore use EXPECT macros: the ASSERT
// macros leave the function with a bare return and compile only in void functions.
class ExifInfoTest : public ::testing::Test {
protected:
    // Writes `bytes` to a file of the temporary folder and reads it with ExifInfo::Read.
    ExifInfo ReadFile(const Bytes& bytes) {
        const std::string path = m_folder / "picture.jpg";
        EXPECT_TRUE(test::WriteBytes(path, bytes));
        ExifInfo info;
        // The returned bool is dropped here; tests using this helper judge the outcome by
        // info.status, which after a successful fallback is 0 even though the own reader had
        // failed.
        info.Read(path);
        return info;
    }

    // The own reader over the same bytes, from a file and from memory; both must agree.
    ExifInfo ParseBoth(const Bytes& bytes) {
        const std::string path = m_folder / "own.jpg";
        EXPECT_TRUE(test::WriteBytes(path, bytes));
        ExifInfo fromFile;
        const bool fileResult = fromFile.ParseApp1(path);
        ExifInfo fromMemory;
        const bool memoryResult = fromMemory.ParseApp1(bytes.data(), bytes.size());
        // The return value and the status must tell the same story: true exactly when status is 0.
        // The fields are then compared one by one, so a field added to ExifInfo is covered by this
        // check only after it gets a line here.
        EXPECT_EQ(fileResult, fromFile.status == 0);
        EXPECT_EQ(memoryResult, fileResult);
        EXPECT_EQ(fromMemory.status, fromFile.status);
        EXPECT_EQ(fromMemory.time, fromFile.time);
        EXPECT_EQ(fromMemory.maker, fromFile.maker);
        EXPECT_EQ(fromMemory.model, fromFile.model);
        EXPECT_EQ(fromMemory.orientation, fromFile.orientation);
        return fromFile;
    }

    // Exif dates carry no zone in these files and are converted as local time. Tokyo is fixed for
    // the whole test so that the expected seconds do not depend on the machine running it.
    test::ScopedEnvironment m_zone{"TZ", "Asia/Tokyo"};
    test::TempFolder m_folder;
};

// The camera file of the examples: a maker of several words, both dates, an orientation.
ExifBuilder AcmeCamera(bool bigEndian) {
    ExifBuilder b(bigEndian);
    // The two dates lie a day apart on purpose: the resulting time alone shows which of them was
    // used. Tests that alter this file by byte offset rely on the Exif segment coming first.
    b.Text(test::kMake, "ACME IMAGING CORP.")
        .Text(test::kModel, "ACME X100")
        .Short(test::kOrientation, 6)
        .Text(test::kDateTime, "2005:03:15 22:12:02")
        .ExifText(test::kDateTimeOriginal, "2005:03:14 10:00:00");
    return b;
}

// The placeholders "_Maker" and "_Model" let a caller of the own reader tell an absent tag from
// one that is present but empty, which gives "". Time 0 likewise means that no date was seen,
// while -1 is left by a date that could not be read.
TEST_F(ExifInfoTest, ConstructionDefaults) {
    const ExifInfo info;
    EXPECT_EQ(info.time, 0);
    EXPECT_FALSE(info.hasTime);
    EXPECT_EQ(info.orientation, 0);
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.bigEndian, 0);
    EXPECT_EQ(info.maker, "_Maker");
    EXPECT_EQ(info.model, "_Model");
}

TEST_F(ExifInfoTest, ReadsCameraFileInBothByteOrders) {
    for (const bool bigEndian : {true, false}) {
        SCOPED_TRACE(bigEndian ? "MM" : "II");
        const Bytes file = AcmeCamera(bigEndian).Jpeg();
        const ExifInfo own = ParseBoth(file);
        EXPECT_EQ(own.status, 0);
        EXPECT_EQ(own.bigEndian, bigEndian ? 1 : 0);
        // The maker keeps just its first word, so "ACME IMAGING CORP." becomes "ACME"; the model
        // keeps its inner blanks.
        EXPECT_EQ(own.maker, "ACME");
        EXPECT_EQ(own.model, "ACME X100");
        EXPECT_EQ(own.orientation, 6);
        EXPECT_EQ(own.time, TokyoSeconds(2005, 3, 14, 10, 0, 0));

        // The own reader already succeeds on this file, so Read has to report the same values and
        // must not lose them on the way.
        const ExifInfo read = ReadFile(file);
        EXPECT_EQ(read.status, 0);
        EXPECT_EQ(read.time, own.time);
        EXPECT_EQ(read.maker, "ACME");
    }
}

struct StatusCase {
    const char* name;
    Bytes file;
    std::int32_t status;
};

TEST_F(ExifInfoTest, OwnReaderStatusCodes) {
    const Bytes good = AcmeCamera(true).Jpeg();
    // Each change works on a fresh copy of the good file, so a case has one defect and its status
    // can be put down to that defect alone.
    auto with = [&](auto change) {
        Bytes file = good;
        change(file);
        return file;
    };
    // Type and count are given apart from the text so that they can contradict it. Cases with zero
    // bytes to keep pass an explicit length, because a string_view made from a plain literal ends
    // at the first zero byte.
    const auto date = [](std::uint16_t type, std::uint32_t count, std::string_view text) {
        return ExifBuilder(false).Add({test::kDateTime, type, count, TextBytes(text), {}}).Jpeg();
    };
    // Offsets in these files: 2-3 segment marker, 4-5 segment length, 6-9 "Exif", 10-11 two zero
    // bytes, 12-13 byte order. A date needs type 2 and count 20, that is 19 characters and a zero
    // byte. Separators are not checked: "1234567890123456789" is read by position as year 1234,
    // month 67, day 90, and clamping still makes a usable date of it, hence status 0.
    const StatusCase cases[] = {
        {"empty file", {}, 2},
        {"15 bytes", Bytes(good.begin(), good.begin() + 15), 2},
        {"JFIF first", AcmeCamera(true).Jpeg(test::JfifSegment()), 3},
        {"not a JPEG", with([](Bytes& f) { f[0] = 0x89; }), 3},
        {"APP0 marker", with([](Bytes& f) { f[3] = 0xE0; }), 3},
        {"not Exif", with([](Bytes& f) { f[9] = 'g'; }), 4},
        {"no zero bytes after Exif", with([](Bytes& f) { f[11] = ' '; }), 4},
        {"segment length 16", with([](Bytes& f) { test::SetApp1Length(f, 0x0010); }), 9},
        {"segment length 27", with([](Bytes& f) { test::SetApp1Length(f, 27); }), 9},
        {"segment past the end of file", with([&](Bytes& f) { f.resize(f.size() - 3); }), 5},
        {"byte order IM", with([](Bytes& f) { f[13] = 'I'; }), 6},
        {"byte order xx", with([](Bytes& f) { f[12] = f[13] = 'x'; }), 6},
        {"date of 16 characters", date(2, 17, "2005:03:15 22:12\0"), 10},
        {"date of type 7", date(7, 20, std::string_view("2005:03:15 22:12:02\0", 20)), 10},
        {"date after 3000", date(2, 20, std::string_view("3001:01:01 12:00:00\0", 20)), 10},
        {"date without separators", date(2, 20, std::string_view("1234567890123456789\0", 20)), 0},
    };
    for (const auto& c : cases) {
        const ExifInfo info = ParseBoth(c.file);
        EXPECT_EQ(info.status, c.status) << c.name;
    }
    // A cut segment is reported, whatever it holds.
    EXPECT_EQ(ParseBoth(Bytes(good.begin(), good.begin() + 31)).status, 5);
}

// An absent file, a folder and an empty file share status 2, so a caller cannot tell them apart by
// the status.
TEST_F(ExifInfoTest, MissingFileCannotBeRead) {
    ExifInfo info;
    EXPECT_FALSE(info.Read(m_folder / "absent.jpg"));
    EXPECT_EQ(info.status, 2);
    EXPECT_FALSE(info.Read(m_folder.path()));  // a folder opens but gives no bytes
    EXPECT_EQ(info.status, 2);
}

// A date of the wrong length is an error for the own reader, unlike an absent one: it ends the
// walk with status 10 and time -1. Callers must look at the status before they use the time.
TEST_F(ExifInfoTest, BadDateFailsAndSetsTimeToMinusOne) {
    ExifBuilder b(true);
    // Sixteen characters lack the seconds; the count of 17 instead of 20 is what gives the entry
    // away.
    b.Text(test::kMake, "ACME").Add({test::kDateTime, 2, 17, TextBytes("2005:03:15 22:12"), {}});
    b.ExifText(test::kDateTimeOriginal, "2005:03:14 10:00:00");
    const ExifInfo info = ParseBoth(b.Jpeg());
    EXPECT_EQ(info.status, 10);
    EXPECT_EQ(info.time, -1);
    // DateTimeOriginal was never reached: the walk ended at the bad date.
    ExifBuilder original(true);
    // DateTime is valid here, yet the bad DateTimeOriginal still fails the whole read: there is no
    // return to the earlier date. Its count is 21, one zero byte too many for the own reader,
    // although the kit accepts the same text in FallbackTextsAndDates.
    original.Text(test::kDateTime, "2005:03:15 22:12:02")
        .AddExif({test::kDateTimeOriginal, 2, 21, TextBytes("2018:04:27 13:17:26\0\0"), {}});
    const ExifInfo second = ParseBoth(original.Jpeg());
    EXPECT_EQ(second.status, 10);
    EXPECT_EQ(second.time, -1);
}

// Make and model are raw entries, so a case can state a count or an offset that does not match its
// bytes.
struct TextCase {
    const char* name;
    TiffEntry make;
    TiffEntry model;
    std::string maker;
    std::string modelText;
};

TEST_F(ExifInfoTest, MakeAndModelTexts) {
    // The empty last field leaves the placing of the text to the builder. Cases that set it give
    // the value offset themselves, to point outside the segment.
    const auto text = [](std::uint16_t tag, std::uint32_t count, std::string_view bytes) {
        return TiffEntry{tag, 2, count, TextBytes(bytes), std::nullopt};
    };
    // 4 letters and 28 zero bytes make up the 32 bytes that the entry's count announces.
    const std::string acmePadded = "ACME" + std::string(28, '\0');
    // TIFF stores a value of up to four bytes in the entry itself and a longer one at an offset,
    // so counts 3, 4 and 10 take different paths. In "MAVICA\0003ghx7y\0" the octal escape ends
    // after three digits: a zero byte, then the character 3, 14 bytes in all. The count 0xFFFFFFFF
    // at offset 8 guards the range check: added in 32 bits the two wrap to 7, which would look
    // like a position inside the segment.
    const TextCase cases[] = {
        {"inside the entry, count 4", text(test::kMake, 4, std::string_view("XYZ\0", 4)),
         text(test::kModel, 4, std::string_view("S40\0", 4)), "XYZ", "S40"},
        {"zero padded", text(test::kMake, 32, acmePadded),
         text(test::kModel, 10, std::string_view("DS-7\0\0\0\0\0\0", 10)), "ACME", "DS-7"},
        // Cameras that leave out the closing zero byte keep their whole name.
        {"no zero byte, count 3", text(test::kMake, 3, "HTC"), text(test::kModel, 10, "HTC One_M8"),
         "HTC", "HTC One_M8"},
        {"no zero byte, count 8", text(test::kMake, 8, "BUSHNELL"), text(test::kModel, 0, ""),
         "BUSHNELL", ""},
        {"bytes after the zero byte", text(test::kMake, 5, std::string_view("SONY\0", 5)),
         text(test::kModel, 14, std::string_view("MAVICA\0003ghx7y\0", 14)), "SONY", "MAVICA"},
        {"blanks trimmed", text(test::kMake, 21, std::string_view("  PENTAX Corporation \0", 21)),
         text(test::kModel, 20, std::string_view(" PENTAX *ist D      \0", 20)), "PENTAX",
         "PENTAX *ist D"},
        {"one character inside the entry", text(test::kMake, 2, std::string_view("A\0", 2)),
         text(test::kModel, 1, std::string_view("\0", 1)), "A", ""},
        {"text beyond the segment counts as absent", TiffEntry{test::kMake, 2, 8, {}, 0x7FF0},
         TiffEntry{test::kModel, 2, 8, {}, 0xFFFFFFF0}, "_Maker", "_Model"},
        {"count reaching past the segment", TiffEntry{test::kMake, 2, 0xFFFFFFFF, {}, 8},
         TiffEntry{test::kModel, 2, 0x80000000, {}, 0}, "_Maker", "_Model"},
    };
    // Both orders are needed for the short texts: their bytes sit where a 32-bit offset would
    // otherwise be, and must not be swapped as a number is. "XYZ" has to come out the same under
    // MM and II.
    for (const bool bigEndian : {false, true}) {
        for (const auto& c : cases) {
            ExifBuilder b(bigEndian);
            b.Add(c.make).Add(c.model);
            const ExifInfo info = ParseBoth(b.Jpeg());
            EXPECT_EQ(info.status, 0) << c.name;
            EXPECT_EQ(info.maker, c.maker) << c.name << (bigEndian ? " MM" : " II");
            EXPECT_EQ(info.model, c.modelText) << c.name << (bigEndian ? " MM" : " II");
        }
    }
}

// DateTimeOriginal, found through the Exif pointer, wins over DateTime from the first directory.
// When the pointer cannot be followed, the read still succeeds and DateTime stands.
TEST_F(ExifInfoTest, DateChoiceAndExifPointer) {
    const std::int64_t dateTime = TokyoSeconds(2005, 3, 15, 22, 12, 2);
    const std::int64_t original = TokyoSeconds(2005, 3, 14, 10, 0, 0);
    struct Case {
        const char* name;
        ExifBuilder builder;
        std::int64_t time;
    };
    // The pointer's type is the one thing varied: type 4 is followed, type 3 is ignored, although
    // the Exif directory is present both times.
    auto both = [](std::uint16_t pointerType) {
        ExifBuilder b(false);
        b.Text(test::kDateTime, "2005:03:15 22:12:02")
            .ExifText(test::kDateTimeOriginal, "2005:03:14 10:00:00")
            .ExifPointerType(pointerType);
        return b;
    };
    // This file does have an Exif directory, but its date stands under tag 0x9004. That date must
    // not be taken, so the result stays at DateTime.
    ExifBuilder onlyDateTime(true);
    onlyDateTime.Text(test::kDateTime, "2005:03:15 22:12:02")
        .ExifText(0x9004, "2001:01:01 00:00:00");
    ExifBuilder onlyOriginal(true);
    onlyOriginal.ExifText(test::kDateTimeOriginal, "2005:03:14 10:00:00");
    ExifBuilder noDate(false);
    noDate.Text(test::kMake, "Nokia").Text(test::kModel, "3110c");
    // A second pointer of the wrong type forgets the first.
    ExifBuilder forgotten = both(4);
    // The later entry replaces the pointer even though its own type makes it useless. With no
    // directory left to follow, the expected time falls back from the 14th to the 15th of March.
    forgotten.AddAfterPointer({0x8769, 3, 1, {0x08, 0x00}, std::nullopt});
    // One pointer lies far past the end, the other is negative when taken as a signed number.
    // Neither may raise an error or disturb the DateTime already read.
    ExifBuilder outside(false);
    outside.Text(test::kDateTime, "2005:03:15 22:12:02")
        .Add({0x8769, 4, 1, {}, 0x00FFFF00})
        .Add({0x8769, 4, 1, {}, 0xFFFFFFF0});
    const Case cases[] = {
        {"DateTimeOriginal over DateTime", both(4), original},
        {"pointer of type 3 ignored", both(3), dateTime},
        {"DateTime alone", onlyDateTime, dateTime},
        {"DateTimeOriginal alone", onlyOriginal, original},
        {"no date at all", noDate, 0},
        {"pointer forgotten", forgotten, dateTime},
        {"pointer outside the segment", outside, dateTime},
    };
    for (const auto& c : cases) {
        const ExifInfo info = ParseBoth(c.builder.Jpeg());
        EXPECT_EQ(info.status, 0) << c.name;
        EXPECT_EQ(info.time, c.time) << c.name;
    }
}

TEST_F(ExifInfoTest, HostileOffsetsCountAsAbsent) {
    // First directory outside the segment (both far away and negative).
    for (const std::uint32_t offset : {0x00100000u, 0xFFFFFFF4u, 0x7FFFFFFFu, 0x80000000u}) {
        Bytes file = AcmeCamera(true).Jpeg();
        // Bytes 16 to 19 hold the offset of the first directory. They are written high byte first
        // because the file was built big-endian.
        file[16] = static_cast<std::uint8_t>(offset >> 24);
        file[17] = static_cast<std::uint8_t>(offset >> 16);
        file[18] = static_cast<std::uint8_t>(offset >> 8);
        file[19] = static_cast<std::uint8_t>(offset);
        const ExifInfo info = ParseBoth(file);
        // Without a first directory there is nothing to read, which counts as success with the
        // defaults left in place.
        EXPECT_EQ(info.status, 0) << offset;
        EXPECT_EQ(info.time, 0) << offset;
        EXPECT_EQ(info.maker, "_Maker") << offset;
    }
    // A date whose text lies outside is absent; the directory walk goes on.
    ExifBuilder b(false);
    // The orientation comes after the unusable date, so reading 3 proves that the walk continued.
    // A date inside the segment with a wrong count would have ended it with status 10.
    b.Add({test::kDateTime, 2, 20, {}, 0xFFFFFF00}).Short(test::kOrientation, 3);
    const ExifInfo info = ParseBoth(b.Jpeg());
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.time, 0);
    EXPECT_EQ(info.orientation, 3);
}

TEST_F(ExifInfoTest, DirectoryCutBySegmentKeepsWhatWasRead) {
    // Entry count far larger than the segment: the entries inside are read, the Exif
    // directory is not.
    ExifBuilder b(true);
    b.Short(test::kOrientation, 8)
        .Add({test::kMake, 2, 4, TextBytes(std::string_view("XYZ\0", 4)), {}})
        .Text(test::kDateTime, "2005:03:15 22:12:02")
        .ExifText(test::kDateTimeOriginal, "2005:03:14 10:00:00");
    Bytes file = b.Jpeg();
    // The count becomes 65535. At 12 bytes an entry that is 786420 bytes, more than a segment with
    // its 16-bit length can hold, so the walk must stop at the segment's end and not at the count.
    file[20] = 0xFF;  // IFD0 entry count (big-endian), at 12 + 8
    file[21] = 0xFF;
    const ExifInfo info = ParseBoth(file);
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.orientation, 8);
    EXPECT_EQ(info.maker, "XYZ");
    // DateTime and not the earlier DateTimeOriginal: this shows that the Exif directory was left
    // unread after the cut.
    EXPECT_EQ(info.time, TokyoSeconds(2005, 3, 15, 22, 12, 2));
}

TEST_F(ExifInfoTest, EveryTruncationGivesAStatus) {
    // Each shorter segment (length field and file cut alike) must read safely; the sanitizer
    // build checks that no byte outside is touched.
    const Bytes full = AcmeCamera(false).App1();
    // `tiff` is the number of TIFF bytes kept. The 10 bytes before them are the marker (2), the
    // length (2) and "Exif" with its two zero bytes (6).
    for (std::size_t tiff = 16; tiff + 10 <= full.size(); ++tiff) {
        Bytes file = {0xFF, 0xD8};
        file.insert(file.end(), full.begin(), full.begin() + static_cast<long>(tiff + 10));
        // The length field counts itself but neither the start-of-image marker nor its own marker,
        // hence the 4. For 16 TIFF bytes the file has 28 bytes and the length is 24, so the
        // segment ends exactly where the file does and status 5 is ruled out.
        test::SetApp1Length(file, static_cast<std::uint16_t>(file.size() - 4));
        ExifInfo info;
        info.ParseApp1(file.data(), file.size());
        EXPECT_TRUE(info.status == 0 || info.status == 9) << tiff;
        if (info.status == 0) {
            // A cut may lose a date but must not invent one: a partly readable text has to give no
            // time at all, never a third value.
            EXPECT_TRUE(info.time == 0 || info.time == TokyoSeconds(2005, 3, 15, 22, 12, 2) ||
                        info.time == TokyoSeconds(2005, 3, 14, 10, 0, 0))
                << tiff;
        }
    }
}

// The standard's "unknown" date (zeros or blanks) counts as absent in both readers: it neither
// names the file 1971 nor overrides the other date, and the read keeps maker and orientation.
TEST_F(ExifInfoTest, BlankAndZeroDatesCountAsAbsent) {
    const std::int64_t dateTime = TokyoSeconds(2005, 3, 15, 22, 12, 2);
    const std::int64_t original = TokyoSeconds(2005, 3, 14, 10, 0, 0);
    // These texts are 19 characters long and get a closing zero byte below, so they pass the check
    // on the count. What makes them absent is their content alone.
    const std::string zeros = "0000:00:00 00:00:00";
    const std::string blanks = "    :  :     :  :  ";
    const std::string nothing(19, '\0');
    struct Case {
        const char* name;
        std::optional<std::string> date_time, date_time_original;
        std::optional<std::int64_t> time;  // none: no usable date
    };
    const Case cases[] = {
        {"zero original under a valid DateTime", "2005:03:15 22:12:02", zeros, dateTime},
        {"blank original under a valid DateTime", "2005:03:15 22:12:02", blanks, dateTime},
        {"empty original under a valid DateTime", "2005:03:15 22:12:02", nothing, dateTime},
        {"zero DateTime under a valid original", zeros, "2005:03:14 10:00:00", original},
        {"both zero", zeros, zeros, std::nullopt},
        {"blank DateTime alone", blanks, std::nullopt, std::nullopt},
        {"no date tag", std::nullopt, std::nullopt, std::nullopt},
        // A date with digits is a date: its fields are clamped as before.
        {"zero month and day", "2005:00:00 00:00:00", std::nullopt,
         TokyoSeconds(2005, 1, 1, 0, 0, 0)},
        {"zero year", "0000:03:15 22:12:02", std::nullopt, TokyoSeconds(1971, 3, 15, 22, 12, 2)},
    };
    for (const Case& c : cases) {
        // The builder's byte order follows from whether a time is expected, which spares the table
        // a column of its own.
        ExifBuilder b(c.time.has_value());  // both byte orders across the table
        b.Text(test::kMake, "ACME").Short(test::kOrientation, 6);
        if (c.date_time) b.Add({test::kDateTime, 2, 20, TextBytes(*c.date_time + '\0'), {}});
        if (c.date_time_original) {
            b.AddExif(
                {test::kDateTimeOriginal, 2, 20, TextBytes(*c.date_time_original + '\0'), {}});
        }
        // With the JFIF segment in front the own reader gives up at once and the kit's decoder
        // does the work; without it the own reader handles the file. Both must treat the same
        // dates alike.
        for (const bool fallback : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fallback ? ", kit's decoder" : ", own reader"));
            const ExifInfo info = ReadFile(fallback ? b.Jpeg(test::JfifSegment()) : b.Jpeg());
            EXPECT_EQ(info.status, 0);
            // ParseExifDateTime turns zeros and blanks into 1 January 1971, so hasTime has to come
            // from a test made apart from it. The time itself is compared only where a date is
            // expected.
            EXPECT_EQ(info.hasTime, c.time.has_value());
            if (c.time) {
                EXPECT_EQ(info.time, *c.time);
            }
            EXPECT_EQ(info.maker, "ACME");
            EXPECT_EQ(info.orientation, 6);
        }
    }
}

// Fields are read by position, clamped to their ranges (years from 1971, months 1-12, days 1-31),
// and then a day the month lacks carries over: 30 February 2005 becomes 2 March. A year above 3000
// is not clamped but gives -1, as does a text that is not exactly 19 characters long. In "
// 205:+3:15 2x:12:0y" the year reads as 205 and rises to 1971, "+3" is 3 and "2x" is 2.
TEST(ParseExifDateTimeTest, ClampsAndCarries) {
    // A plain TEST has no fixture, so the zone must be set here.
    test::ScopedEnvironment zone("TZ", "Asia/Tokyo");
    const struct {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"2005:03:15 22:12:02", TokyoSeconds(2005, 3, 15, 22, 12, 2)},
        {"1969:12:31 23:59:59", TokyoSeconds(1971, 12, 31, 23, 59, 59)},
        {"2005:13:40 25:61:61", TokyoSeconds(2005, 12, 31, 23, 59, 59)},
        {"2005:00:00 -1:-5:-9", TokyoSeconds(2005, 1, 1, 0, 0, 0)},
        {"2005:02:30 12:00:00", TokyoSeconds(2005, 3, 2, 12, 0, 0)},
        {"2005:04:31 00:00:00", TokyoSeconds(2005, 5, 1, 0, 0, 0)},
        {"0000:00:00 00:00:00", TokyoSeconds(1971, 1, 1, 0, 0, 0)},
        {"    :  :     :  :  ", TokyoSeconds(1971, 1, 1, 0, 0, 0)},
        {"2005-03-15T22.12.02", TokyoSeconds(2005, 3, 15, 22, 12, 2)},  // separators unchecked
        {" 205:+3:15 2x:12:0y", TokyoSeconds(1971, 3, 15, 2, 12, 0)},   // read as atoi reads
        {"3000:12:31 23:59:59", TokyoSeconds(3000, 12, 31, 23, 59, 59)},
        {"3001:01:01 09:00:00", -1},
        {"9999:99:99 99:99:99", -1},
        {"2005:03:15 22:12", -1},
        {"2005:03:15 22:12:02 ", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseExifDateTime(c.text), c.expected) << c.text;
}

TEST_F(ExifInfoTest, FallbackFindsExifBehindOtherSegments) {
    // The own reader looks at the first segment only and would stop at JFIF with status 3. Success
    // here therefore comes from the kit, which has to step over three segments before it meets the
    // Exif one.
    Bytes before = test::JfifSegment();
    const Bytes icc = test::App2Segment(3000);
    const Bytes comment = test::CommentSegment("edited");
    before.insert(before.end(), icc.begin(), icc.end());
    before.insert(before.end(), comment.begin(), comment.end());
    for (const bool bigEndian : {true, false}) {
        const ExifInfo info = ReadFile(AcmeCamera(bigEndian).Jpeg(before));
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.maker, "ACME");
        EXPECT_EQ(info.model, "ACME X100");
        EXPECT_EQ(info.orientation, 6);
        EXPECT_EQ(info.time, TokyoSeconds(2005, 3, 14, 10, 0, 0));
    }
}

TEST_F(ExifInfoTest, FallbackTextsAndDates) {
    const Bytes jfif = test::JfifSegment();
    {
        // Texts are cut to the kit's fields; the date ends at its first zero byte.
        ExifBuilder b(false);
        // Cutting comes before trimming. The model is a blank and 45 letters; its first 39
        // characters are the blank and 38 letters, and trimming leaves 38. Trimmed first, it would
        // have kept 39 letters.
        b.Text(test::kMake, std::string(40, 'M'))
            .Text(test::kModel, " " + std::string(45, 'L'))
            .AddExif({test::kDateTimeOriginal,
                      2,
                      21,
                      TextBytes(std::string_view("2018:04:27 13:17:26\0\0", 21)),
                      {}});
        const ExifInfo info = ReadFile(b.Jpeg(jfif));
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.maker, std::string(31, 'M'));
        EXPECT_EQ(info.model, std::string(38, 'L'));  // 39 characters, then trimmed
        EXPECT_EQ(info.time, TokyoSeconds(2018, 4, 27, 13, 17, 26));
    }
    {
        // DateTime when there is no DateTimeOriginal; texts absent stay empty.
        ExifBuilder b(true);
        b.Text(test::kDateTime, "2005:03:15 22:12:02");
        const ExifInfo info = ReadFile(b.Jpeg(jfif));
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.time, TokyoSeconds(2005, 3, 15, 22, 12, 2));
        // Unlike the own reader, the fallback leaves no placeholder: absent texts come back as "".
        EXPECT_EQ(info.maker, "");
        EXPECT_EQ(info.model, "");
        EXPECT_EQ(info.orientation, 0);
    }
    {
        // No date: the read succeeds without a time, keeping what the camera said.
        ExifBuilder b(false);
        b.Text(test::kMake, "ACME").Short(test::kOrientation, 7);
        const Bytes file = b.Jpeg(jfif);
        const ExifInfo info = ReadFile(file);
        EXPECT_EQ(info.status, 0);
        EXPECT_FALSE(info.hasTime);
        EXPECT_EQ(info.maker, "ACME");
        EXPECT_EQ(info.orientation, 7);
        // The decoder is also asked directly, to show that `found` means Exif data was found and
        // not that it held a date.
        const FallbackExif kit = DecodeExifFallback(file.data(), file.size());
        EXPECT_TRUE(kit.found);
        EXPECT_EQ(kit.orientation, 7);
        EXPECT_EQ(kit.cameraMake, "ACME");
        EXPECT_EQ(kit.dateTime, "");
    }
    {
        // Our own reader fails on a bad DateTime; the kit still has DateTimeOriginal.
        ExifBuilder b(true);
        b.Text(test::kMake, "ACME")
            .Add({test::kDateTime, 2, 17, TextBytes("2005:03:15 22:12"), {}})
            .ExifText(test::kDateTimeOriginal, "2005:03:14 10:00:00");
        // There is no JFIF segment here, so the own reader does get to the entries and fails with
        // 10. Read must then replace that status and the time of -1 with the kit's result.
        const ExifInfo info = ReadFile(b.Jpeg());
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.time, TokyoSeconds(2005, 3, 14, 10, 0, 0));
    }
}

// When the kit finds nothing either, Read must leave the own reader's result as it was: its status
// says why, and the maker is still "_Maker" rather than the "" a successful fallback would give.
TEST_F(ExifInfoTest, FallbackWithoutExifKeepsOwnStatus) {
    Bytes noExif = {0xFF, 0xD8};
    const Bytes jfif = test::JfifSegment();
    noExif.insert(noExif.end(), jfif.begin(), jfif.end());
    // A start-of-scan segment with length 2, which covers just the length field, and then the
    // end-of-image marker: the search for Exif has a proper place to stop.
    noExif.insert(noExif.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
    struct Case {
        const char* name;
        Bytes file;
        std::int32_t status;
    };
    Bytes notExif = AcmeCamera(true).Jpeg();
    notExif[9] = 'g';
    Bytes truncated = AcmeCamera(true).Jpeg(jfif);
    // The cut at 60 bytes falls within the Exif segment behind JFIF. The own reader never gets
    // that far, so the status is 3 for the wrong first segment and not 5 for a cut one.
    truncated.resize(60);
    // The text file has 28 bytes, enough to get past the size check that gives status 2, so it
    // fails as not being a JPEG.
    const Case cases[] = {
        {"JFIF only", noExif, 3},
        {"APP1 that is not Exif", notExif, 4},
        {"Exif cut short behind JFIF", truncated, 3},
        {"text file", TextBytes("this is not a picture at all"), 3},
    };
    for (const auto& c : cases) {
        const ExifInfo info = ReadFile(c.file);
        EXPECT_EQ(info.status, c.status) << c.name;
        EXPECT_EQ(info.maker, "_Maker") << c.name;
        EXPECT_FALSE(DecodeExifFallback(c.file.data(), c.file.size()).found) << c.name;
    }
}

}  // namespace
}  // namespace tavio
