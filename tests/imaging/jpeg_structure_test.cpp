/*
 * Checks the JPEG header code on three levels: reading size, block size and orientation from a
 * file, deciding from those numbers whether a quarter turn can be lossless, and changing the
 * orientation value without moving any other byte. Files come from the sample writer and live in a
 * temporary folder, while the turn rule is tested on layouts filled in by hand. The last test
 * feeds cut and altered headers to the same parsers, where returning without an overrun matters
 * more than the answer.
 */
#include "imaging/jpeg_structure.h"

#include <gtest/gtest.h>

#include "support/imaging_samples.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using test::SampleJpeg;
using test::TempFolder;
using test::WriteSampleJpeg;

TEST(JpegLayout, BlockSizeFollowsTheSamplingFactors) {
    TempFolder dir;
    struct Case {
        jpeg::Subsampling s;
        int bpp;
        int mcu_w, mcu_h;
    };
    // The last case repeats k420 with 8 bits: a grey picture has a single component, so its block
    // stays 8 x 8 whatever sampling was asked for.
    for (const Case& c :
         {Case{jpeg::Subsampling::k444, 24, 8, 8}, Case{jpeg::Subsampling::k422, 24, 16, 8},
          Case{jpeg::Subsampling::k420, 24, 16, 16}, Case{jpeg::Subsampling::k420, 8, 8, 8}}) {
        SampleJpeg s;
        s.width = 72;
        s.height = 40;
        s.subsampling = c.s;
        s.bpp = c.bpp;
        s.orientation = 8;
        WriteSampleJpeg(dir / "a.jpg", s);
        JpegLayout l = ReadJpegLayout(dir / "a.jpg");
        ASSERT_TRUE(l.valid);
        EXPECT_EQ(l.width, 72);
        EXPECT_EQ(l.height, 40);
        EXPECT_EQ(l.mcu_width, c.mcu_w);
        EXPECT_EQ(l.mcu_height, c.mcu_h);
        EXPECT_TRUE(l.has_orientation);
        EXPECT_EQ(l.orientation, 8);
    }
}

TEST(JpegLayout, PerfectTurnsNeedWholeBlocksOnTheEdgeThatMoves) {
    struct Case {
        int w, h, mcu_w, mcu_h;
        bool clockwise, perfect;
    };
    // JPEG allows partial blocks only at the right and bottom. A clockwise turn brings the bottom
    // edge to the left, so the height must divide evenly; the other turn brings the right edge to
    // the top, so the width must. 4000 is 250 blocks of 16, but 3000 leaves 8 rows over.
    for (const Case& c : {
             Case{4000, 3000, 8, 8, true, true},
             Case{4000, 3000, 16, 8, true, true},
             Case{4000, 3000, 16, 16, true, false},  // 3000 is not a multiple of 16
             Case{4000, 3000, 16, 16, false, true},  // the width is what moves here
             Case{4000, 2999, 8, 8, true, false},
             Case{4001, 3000, 8, 8, false, false},
         }) {
        JpegLayout l;
        l.valid = true;
        l.width = c.w;
        l.height = c.h;
        l.mcu_width = c.mcu_w;
        l.mcu_height = c.mcu_h;
        EXPECT_EQ(CanTurnLosslessly(l, c.clockwise), c.perfect)
            << c.w << "x" << c.h << " mcu " << c.mcu_w << "x" << c.mcu_h << " cw " << c.clockwise;
    }
    EXPECT_FALSE(CanTurnLosslessly(JpegLayout{}, true));
}

TEST(JpegLayout, OrientationIsRewrittenInPlaceInBothByteOrders) {
    for (bool big : {true, false}) {
        std::vector<std::uint8_t> payload = test::ExifPayload(6, "2020:01:02 03:04:05", big);
        std::size_t offset;
        bool found_big;
        int value;
        ASSERT_TRUE(
            FindExifOrientation(payload.data(), payload.size(), &offset, &found_big, &value));
        EXPECT_EQ(value, 6);
        EXPECT_EQ(found_big, big);
        std::vector<std::uint8_t> before = payload;
        ASSERT_TRUE(SetExifOrientation(payload, 1));
        ASSERT_TRUE(
            FindExifOrientation(payload.data(), payload.size(), &offset, &found_big, &value));
        EXPECT_EQ(value, 1);
        // 6 and 1 both fit in the low byte and the high byte is 0 before and after, so exactly one
        // byte may differ in either byte order.
        int changed = 0;
        for (std::size_t i = 0; i < payload.size(); ++i)
            changed += payload[i] != before[i];
        EXPECT_EQ(changed, 1);  // only the low byte of the value
    }
    std::vector<std::uint8_t> none = test::ExifPayload(0, "2020:01:02 03:04:05", true);
    EXPECT_FALSE(SetExifOrientation(none, 1));

    TempFolder dir;
    SampleJpeg s;
    s.orientation = 8;
    WriteSampleJpeg(dir / "o.jpg", s);
    auto before = test::ReadBytes(dir / "o.jpg");
    ASSERT_TRUE(WriteFileExifOrientation(dir / "o.jpg", 1, nullptr));
    auto after = test::ReadBytes(dir / "o.jpg");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(ReadJpegLayout(dir / "o.jpg").orientation, 1);
}

TEST(JpegLayout, DamagedHeadersNeverReadOutOfBounds) {
    TempFolder dir;
    SampleJpeg s;
    s.orientation = 6;
    WriteSampleJpeg(dir / "d.jpg", s);
    const std::vector<std::uint8_t> good = test::ReadBytes(dir / "d.jpg");
    // Every cut of the head, and every byte of it replaced, parses without overrunning (run
    // under the sanitizer preset to make overruns fail loudly).
    for (std::size_t n = 0; n < 400 && n < good.size(); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + n);
        JpegLayout l = ParseJpegLayout(cut.data(), cut.size());
        // A cut that still holds the frame header may count as valid, but then it must give the
        // sample's true width.
        if (l.valid) {
            EXPECT_EQ(l.width, 64);
        }
    }
    for (std::size_t i = 0; i < 300; ++i) {
        for (std::uint8_t v : {0x00, 0xFF, 0x80}) {
            std::vector<std::uint8_t> bad = good;
            bad[i] = v;
            ParseJpegLayout(bad.data(), bad.size());
            std::size_t offset;
            bool big;
            int value;
            // Starting at 24 hands the Exif reader data from inside the file; the size test keeps
            // the subtraction from wrapping.
            if (bad.size() > 30)
                FindExifOrientation(bad.data() + 24, bad.size() - 24, &offset, &big, &value);
        }
    }
    EXPECT_FALSE(ReadJpegLayout(dir / "absent.jpg").valid);
}

}  // namespace
}  // namespace tavio
