#include "imaging/jpeg_trailer.h"

#include <gtest/gtest.h>

#include "support/imaging_samples.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The first picture ends at its own end marker, not at one that a segment or the coded data
// seems to hold, and not at the last one of the file.
TEST(JpegPictureEnd, FindsTheEndOfTheFirstPictureOnly) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::optional<std::size_t> end;
    };
    const Case cases[] = {
        {"a scan with coded 0xFF, a restart marker and fill bytes before its end",
         {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x03, 0x01, 0x12, 0xFF, 0x00,
          0x34, 0xFF, 0xD3, 0x56, 0xFF, 0xFF, 0xD9, 0xAA, 0xFF, 0xD9},
         17},
        {"an end marker inside a segment (an embedded thumbnail)",
         {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x06, 0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xDA, 0x00, 0x02, 0x77,
          0xFF, 0xD9, 0x01},
         17},
        {"two scans with a table between them",
         {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x11, 0xFF, 0xC4, 0x00, 0x03, 0x00, 0xFF, 0xDA, 0x00,
          0x02, 0x22, 0xFF, 0xD9},
         19},
        {"no end marker", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x11, 0x22}, std::nullopt},
        {"a segment longer than the file",
         {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 0xFF, 0xD9},
         std::nullopt},
        {"an 0xFF as the last byte", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF}, std::nullopt},
        {"no JPEG", {'G', 'I', 'F', '8', '9', 'a'}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JpegPictureEnd(c.bytes.data(), c.bytes.size()), c.end);
    }

    // Generated pictures, baseline and progressive, followed by another picture.
    test::TempFolder dir;
    for (bool progressive : {false, true}) {
        test::SampleJpeg s;
        s.progressive = progressive;
        test::WriteSampleJpeg(dir / "p.jpg", s);
        Bytes file = test::ReadBytes(dir / "p.jpg");
        const std::size_t size = file.size();
        file.insert(file.end(), file.begin(), file.end());
        EXPECT_EQ(JpegPictureEnd(file.data(), file.size()), size) << progressive;
    }
}

TEST(CarryTrailer, AppendsWhatFollowsAndLeavesAPictureItCannotIndexAlone) {
    const Bytes original = {0xFF, 0xD8, 0xFF, 0xD9, 'v', 'i', 'd'};
    Bytes picture = {0xFF, 0xD8, 0x01, 0xFF, 0xD9};
    std::string error;
    ASSERT_TRUE(CarryTrailer(original.data(), original.size(), 4, picture, &error)) << error;
    EXPECT_EQ(picture, (Bytes{0xFF, 0xD8, 0x01, 0xFF, 0xD9, 'v', 'i', 'd'}));

    // An index the new picture lost cannot point at its pictures any more: nothing changes.
    test::TempFolder dir;
    test::WriteSampleJpeg(dir / "p.jpg", test::SampleJpeg{});
    const Bytes plain = test::ReadBytes(dir / "p.jpg");
    const test::MpfFile mpf = test::MakeMpfFile(plain, {original}, false);
    Bytes lost = plain;
    EXPECT_FALSE(CarryTrailer(mpf.bytes.data(), mpf.bytes.size(), mpf.picture_end, lost, &error));
    EXPECT_EQ(error, "the new picture did not keep its multi-picture index");
    EXPECT_EQ(lost, plain);
}

}  // namespace
}  // namespace tavio
