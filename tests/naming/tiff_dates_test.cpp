// TIFF files read where their directories are: an Exif directory far into a RAW file, the
// extensions that are TIFF files, the dates in their order, and how little of a file is read.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "naming/byte_source.h"
#include "naming/exif_info.h"
#include "naming/shooting_info.h"
#include "support/files.h"
#include "support/naming_exif_builder.h"
#include "support/naming_time.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using test::ClockText;

using test::Bytes;
using test::ExifBuilder;

// A RAW converter's file: IFD0's DateTime is when it was converted, hours after the shot.
ExifBuilder Converted(bool big_endian) {
    ExifBuilder b(big_endian);
    b.Text(test::kMake, "ACME")
        .Text(test::kModel, "R1")
        .Text(test::kDateTime, "2024:05:01 18:00:00");
    return b;
}

struct TiffCase {
    const char* name;
    std::string extension;
    Bytes file;
    std::string clock;  // "none": no date
};

Bytes Cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(TiffDates, ExifDirectoryIsReadWhereverItLies) {
    const test::ScopedEnvironment zone("TZ", "Asia/Tokyo");
    const std::string original = "2024:05:01 09:30:00";
    const Bytes far =
        Converted(false).ExifText(test::kDateTimeOriginal, original).ExifAt(200000).Tiff();
    const std::vector<TiffCase> cases = {
        {"Exif directory beyond the first 64 KiB", "DNG", far, "2024-05-01 09:30:00"},
        {"big-endian, beyond 64 KiB", "NEF",
         Converted(true).ExifText(test::kDateTimeOriginal, original).ExifAt(200000).Tiff(),
         "2024-05-01 09:30:00"},
        {"beyond the first MiB", "DNG",
         Converted(false).ExifText(test::kDateTimeOriginal, original).ExifAt(3u << 20).Tiff(),
         "2024-05-01 09:30:00"},
        {"Exif directory next to the first", "DNG",
         Converted(false).ExifText(test::kDateTimeOriginal, original).Tiff(),
         "2024-05-01 09:30:00"},
        {"Exif pointer past the file's end: DateTime", "DNG",
         Converted(false).Add({0x8769, 4, 1, {}, 0x7FFFFF00}).Tiff(), "2024-05-01 18:00:00"},
        {"Exif directory cut by the file's end: DateTime", "DNG", Cut(far, 200000 + 9),
         "2024-05-01 18:00:00"},
        {"date text cut by the file's end: DateTime", "DNG", Cut(far, far.size() - 4),
         "2024-05-01 18:00:00"},
        {"no Exif directory: DateTime", "TIF", Converted(false).Tiff(), "2024-05-01 18:00:00"},
        {"a scan from before 1971 stays 1971", "TIF",
         ExifBuilder(false).ExifText(test::kDateTimeOriginal, "1965:06:01 12:00:00").Tiff(),
         "1971-06-01 12:00:00"},
        {"no date at all", "TIF", ExifBuilder(false).Text(test::kMake, "ACME").Tiff(), "none"},
    };
    test::TempFolder dir;
    for (const TiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / ("IMG_0001." + c.extension);
        ASSERT_TRUE(test::WriteBytes(path, c.file));
        const ShootingInfo info = ReadShootingInfo(path);
        if (c.clock == "none") {
            EXPECT_FALSE(info.hasTime);
            continue;
        }
        ASSERT_TRUE(info.hasTime);
        EXPECT_EQ(ClockText(info.time.clock), c.clock);
        EXPECT_EQ(info.maker,
                  c.name == std::string("a scan from before 1971 stays 1971") ? "_Maker" : "ACME");
    }
}

struct DateOrderCase {
    const char* name;
    ExifBuilder exif;
    std::string clock;
};

// DateTimeOriginal, then DateTime, then DateTimeDigitized: in a TIFF file and in a JPEG's APP1.
TEST(TiffDates, DigitizedTimeServesWhereNeitherOtherDateIs) {
    const test::ScopedEnvironment zone("TZ", "Asia/Tokyo");
    const auto b = [] { return ExifBuilder(true); };
    const std::vector<DateOrderCase> cases = {
        {"digitized alone", b().ExifText(test::kDateTimeDigitized, "2024:05:01 07:00:00"),
         "2024-05-01 07:00:00"},
        {"DateTime before digitized",
         b().Text(test::kDateTime, "2024:05:01 18:00:00")
             .ExifText(test::kDateTimeDigitized, "2024:05:01 07:00:00"),
         "2024-05-01 18:00:00"},
        {"original before digitized",
         b().ExifText(test::kDateTimeDigitized, "2024:05:01 07:00:00")
             .ExifText(test::kDateTimeOriginal, "2024:05:01 06:00:00"),
         "2024-05-01 06:00:00"},
        {"blank original, digitized",
         b().ExifText(test::kDateTimeOriginal, "    :  :     :  :  ")
             .ExifText(test::kDateTimeDigitized, "2024:05:01 07:00:00"),
         "2024-05-01 07:00:00"},
        {"blank digitized: no date", b().ExifText(test::kDateTimeDigitized, "0000:00:00 00:00:00"),
         "none"},
    };
    test::TempFolder dir;
    for (const DateOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = c.exif.Jpeg();
        ExifInfo app1;
        EXPECT_TRUE(app1.ParseApp1(jpeg.data(), jpeg.size()));
        const std::string path = dir / "IMG_0001.TIF";
        ASSERT_TRUE(test::WriteBytes(path, c.exif.Tiff()));
        const ShootingInfo tiff = ReadShootingInfo(path);
        if (c.clock == "none") {
            EXPECT_FALSE(app1.hasTime);
            EXPECT_FALSE(tiff.hasTime);
            continue;
        }
        ASSERT_TRUE(app1.hasTime);
        ASSERT_TRUE(tiff.hasTime);
        EXPECT_EQ(ClockText(app1.clock), c.clock);
        EXPECT_EQ(ClockText(tiff.time.clock), c.clock);
    }
}

TEST(TiffDates, EveryTiffExtensionGoesThroughTheTiffWalk) {
    const test::ScopedEnvironment zone("TZ", "Asia/Tokyo");
    const Bytes file = Converted(false)
                           .ExifText(test::kDateTimeOriginal, "2024:05:01 09:30:00")
                           .ExifAt(100000)
                           .Tiff();
    test::TempFolder dir;
    for (const char* extension :
         {"tif", "TIFF", "KDC", "DCR", "DCS", "K25", "CR2", "NEF", "NRW", "ARW",
          "SR2", "SRF",  "ARQ", "DNG", "GPR", "ORF", "RW2", "RWL", "RAW", "PEF",
          "SRW", "IIQ",  "CAP", "3FR", "FFF", "ERF", "MEF", "MOS"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(FormatOfName(std::string("x.") + extension), MediaFormat::kTiffRaw);
        const std::string path = dir / (std::string("IMG_0001.") + extension);
        ASSERT_TRUE(test::WriteBytes(path, file));
        const ShootingInfo info = ReadShootingInfo(path);
        ASSERT_TRUE(info.hasTime);
        EXPECT_EQ(ClockText(info.time.clock), "2024-05-01 09:30:00");
        EXPECT_EQ(info.model, "R1");
    }
}

// Counts the bytes a walk reads of a file held in memory.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(const Bytes& bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
        read += size;
        return MemoryByteSource(m_bytes.data(), m_bytes.size()).ReadAt(offset, buffer, size);
    }
    std::uint64_t read = 0;

private:
    const Bytes& m_bytes;
};

TEST(TiffDates, FarDirectoryIsReadByItselfNotWithTheFileBeforeIt) {
    const test::ScopedEnvironment zone("TZ", "Asia/Tokyo");
    const Bytes file = Converted(true)
                           .ExifText(test::kDateTimeOriginal, "2024:05:01 09:30:00")
                           .ExifAt(5u << 20)
                           .Tiff();
    CountingSource source(file);
    ExifInfo exif;
    ASSERT_TRUE(exif.ParseTiffFile(source, file.data(), 4096));
    ASSERT_TRUE(exif.hasTime);
    EXPECT_EQ(ClockText(exif.clock), "2024-05-01 09:30:00");
    // The directory's count, one entry and its date text.
    EXPECT_LE(source.read, 2u + 12u + 20u);
}

}  // namespace
}  // namespace tavio
