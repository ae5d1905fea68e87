#include "engine/thumbnail.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/jpeg_structure.h"
#include "imaging/picture.h"
#include "support/imaging_samples.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using test::TempFolder;

class ThumbnailTest : public ::testing::Test {
protected:
    // Blue pictures of camera sizes, written once for the whole suite.
    static void SetUpTestSuite() {
        // Held by pointer so that the folder is removed in TearDownTestSuite, not at some point
        // during static destruction.
        s_dir = new TempFolder;
        for (auto [w, h] : {std::pair{4000, 3000}, {3000, 4000}, {160, 120}, {100, 50}}) {
            Picture p;
            ASSERT_TRUE(p.Create(w, h, 24, {0, 0, 255}));
            ASSERT_TRUE(p.Save(Source(w, h)));
        }
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    // Builds the name only and writes nothing: a size not in SetUpTestSuite's list, say 200 x 100,
    // gives the path of a file that does not exist.
    static std::string Source(int w, int h) {
        return *s_dir / (std::to_string(w) + "x" + std::to_string(h) + ".jpg");
    }
    std::string Out() const { return m_out / "thumb.jpg"; }

    static TempFolder* s_dir;
    TempFolder m_out;
};

TempFolder* ThumbnailTest::s_dir = nullptr;

TEST_F(ThumbnailTest, SizesFollowTheMethod) {
    struct Case {
        int method, tw, th, w, h;
        int want_w, want_h;
    };
    // Method 0 fixes the width and ignores thumbheight: 4000 * 160 / 3000 = 213.33 rows. Method 1
    // fixes the height and ignores thumbwidth: 4000 * 120 / 3000 = 160 columns, although 128 is
    // set.
    for (const Case& c : {
             Case{0, 160, 128, 4000, 3000, 160, 120},  // same width
             Case{0, 160, 128, 3000, 4000, 160, 213},  // 213.33 cut toward zero
             Case{1, 128, 120, 4000, 3000, 160, 120},  // same height
             Case{2, 128, 128, 4000, 3000, 128, 128},  // canvas
             Case{0, 320, 128, 160, 120, 320, 240},    // enlarged
             Case{5, 128, 128, 160, 120, 160, 120},    // unknown method: full size
         }) {
        ThumbnailSettings s;
        s.thumb_method = c.method;
        s.thumbwidth = c.tw;
        s.thumbheight = c.th;
        // Each row overwrites the same output file, so a failure has to stop here; otherwise the
        // checks below would read the previous row's thumbnail.
        ASSERT_TRUE(MakeThumbnail(Source(c.w, c.h), Out(), s)) << c.method;
        JpegLayout l = ReadJpegLayout(Out());
        EXPECT_EQ(l.width, c.want_w) << "method " << c.method << " on " << c.w << "x" << c.h;
        EXPECT_EQ(l.height, c.want_h) << "method " << c.method << " on " << c.w << "x" << c.h;
        EXPECT_EQ(l.components, 3);
    }
}

TEST_F(ThumbnailTest, CanvasBandsHaveThePaddingColour) {
    struct Case {
        int w, h;
        int left, top, right, bottom;  // the photo's box inside 128 x 128
    };
    // 4000 x 3000 shrinks to 128 x 96, which leaves (128 - 96) / 2 = 16 rows above and below. 100
    // x 50 already fits and is not enlarged: (128 - 100) / 2 = 14 columns and (128 - 50) / 2 = 39
    // rows on each side.
    for (const Case& c : {Case{4000, 3000, 0, 16, 128, 112}, Case{100, 50, 14, 39, 114, 89}}) {
        // The canvas size is left at its default; the boxes above hold only while that is 128 x
        // 128.
        ThumbnailSettings s;
        s.thumb_method = 2;
        s.thumbpad = 0x0000FF;  // red, in the 0x00BBGGRR order
        ASSERT_TRUE(MakeThumbnail(Source(c.w, c.h), Out(), s));
        Picture t;
        ASSERT_TRUE(t.Load(Out()));
        ASSERT_EQ(t.GetWidth(), 128);
        ASSERT_EQ(t.GetHeight(), 128);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                // GetPixelColor counts rows from the bottom, while y and the boxes count from the
                // top.
                RgbColor p = t.GetPixelColor(x, 127 - y);
                // Right and bottom are exclusive: with top 16 and bottom 112 the photo covers rows
                // 16 to 111.
                bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // Colours settle a couple of pixels from an edge (JPEG colour blocks).
                bool near_edge = std::abs(x - c.left) < 3 || std::abs(x - c.right) < 3 ||
                                 std::abs(y - c.top) < 3 || std::abs(y - c.bottom) < 3;
                if (!near_edge) {
                    if (inside) {
                        ASSERT_TRUE(p.b > 200 && p.r < 60) << x << "," << y;
                    } else {
                        ASSERT_TRUE(p.r > 200 && p.b < 60) << x << "," << y;
                    }
                }
                // Exactly at the edge the nearer colour still wins.
                if (x == 64 && (y == c.top - 1 || y == c.bottom)) {
                    EXPECT_GT(p.r, p.b) << y;
                }
                if (x == 64 && (y == c.top || y == c.bottom - 1)) {
                    EXPECT_GT(p.b, p.r) << y;
                }
            }
        }
    }
}

TEST_F(ThumbnailTest, GreyPicturesGiveColourThumbnailsAtTheGivenQuality) {
    test::SampleJpeg grey;
    grey.bpp = 8;
    grey.width = 320;
    grey.height = 240;
    std::string src = m_out / "grey.jpg";
    test::WriteSampleJpeg(src, grey);
    ThumbnailSettings s;
    s.m_thumb_jpeg_q = 50;
    ASSERT_TRUE(MakeThumbnail(src, Out(), s));
    JpegLayout l = ReadJpegLayout(Out());
    EXPECT_EQ(l.components, 3);
    EXPECT_EQ(l.width, 128);
    EXPECT_EQ(l.height, 96);
    // Quality 50 uses the standard luminance table unscaled, and its first entry is 16.
    EXPECT_EQ(test::FirstQuantValue(Out()), 16);
}

TEST_F(ThumbnailTest, AnswersFalseAndWritesNothingWhenNoThumbnailIsSaved) {
    ThumbnailSettings s;
    test::WriteBytes(m_out / "text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
    std::string error;
    EXPECT_FALSE(MakeThumbnail(m_out / "text.jpg", Out(), s, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(MakeThumbnail(m_out / "absent.jpg", Out(), s));
    EXPECT_FALSE(std::filesystem::exists(Out()));

    // A thumbnail folder that is missing: the save fails and is reported.
    EXPECT_FALSE(MakeThumbnail(Source(160, 120), m_out / "no folder/thumb.jpg", s));

    // Sizes an edited settings file or the command line may carry.
    s.thumbwidth = 0;
    EXPECT_FALSE(MakeThumbnail(Source(160, 120), Out(), s));
    s.thumbwidth = -5;
    s.thumb_method = 2;
    EXPECT_FALSE(MakeThumbnail(Source(160, 120), Out(), s));
    EXPECT_FALSE(std::filesystem::exists(Out()));
}

TEST_F(ThumbnailTest, ThumbnailsOfReducedDecodesMatchFullDecodes) {
    // The thumbnail decodes at a reduced scale; the result must look like one made from the
    // full picture.
    test::SampleJpeg big;
    // Exactly 16 times the 128 x 96 thumbnail in both directions.
    big.width = 2048;
    big.height = 1536;
    std::string src = m_out / "big.jpg";
    test::WriteSampleJpeg(src, big);
    ThumbnailSettings s;
    ASSERT_TRUE(MakeThumbnail(src, Out(), s));
    Picture made, full;
    ASSERT_TRUE(made.Load(Out()));
    ASSERT_TRUE(full.Load(src));
    ASSERT_TRUE(full.Resample(128, 96));
    // The reference is resampled and sharpened by hand, so these values must stay in step with
    // those behind the thumbnail.
    ASSERT_TRUE(full.UnsharpMask(5.0f, 0.5f, 0));
    // Away from the quadrant edges the two agree closely.
    for (auto [x, y] : {std::pair{16, 16}, {110, 16}, {16, 80}, {110, 80}}) {
        RgbColor a = made.GetPixelColor(x, y), b = full.GetPixelColor(x, y);
        // The limit covers the three channels together, for example 8 levels in each.
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 24)
            << x << "," << y;
    }
}

// A picture far narrower (or flatter) than any photo would make a thumbnail of millions of
// pixels by the same width (height): none is made, on the job's thread or a preparation
// thread's, while a panorama's is.
TEST_F(ThumbnailTest, PicturesOfNoPhotosShapeGetNone) {
    struct Case {
        int method, w, h;
        bool made;
    };
    for (const Case& c : {
             Case{0, 80, 32816, false},  // 128 x 52505
             Case{1, 32816, 80, false},
             Case{0, 100, 1600, true},  // 1:16, 128 x 2048
             Case{1, 1600, 100, true},
         }) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Picture p;
        ASSERT_TRUE(p.Create(c.w, c.h, 8));
        const std::string source = m_out / "narrow.jpg";
        ASSERT_TRUE(p.Save(source));
        ThumbnailSettings s;
        s.thumb_method = c.method;
        std::string error;
        std::filesystem::remove(Out());
        EXPECT_EQ(MakeThumbnail(source, Out(), s, &error), c.made) << error;
        EXPECT_EQ(std::filesystem::exists(Out()), c.made);
        Picture decoded;
        ASSERT_TRUE(decoded.Load(source));
        jpeg::EncodedJpeg encoded;
        EXPECT_EQ(EncodeThumbnail(decoded, c.w, c.h, s, &encoded, &error), c.made);
    }
}

TEST(ThumbnailSize, CutsTowardZeroAndKeepsOnePixel) {
    ThumbnailSettings s;
    s.thumbwidth = 160;
    int w, h;
    // Cutting 10 * 160 / 4000 = 0.4 gives 0, which is raised to 1 so that the picture keeps a row.
    ThumbnailSize(s, 4000, 10, &w, &h);  // 0.4 rows
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 1);
    s.thumb_method = 1;
    s.thumbheight = 100;
    // 1000 * 100 / 3000 = 33.33; the thumbwidth of 160 set above plays no part in method 1.
    ThumbnailSize(s, 1000, 3000, &w, &h);  // 33.33
    EXPECT_EQ(w, 33);
    EXPECT_EQ(h, 100);
}

}  // namespace
}  // namespace tavio
