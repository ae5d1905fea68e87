#include "imaging/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/imaging_samples.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using test::ReadBytes;
using test::SampleJpeg;
using test::TempFolder;
using test::WriteBytes;
using test::WriteSampleJpeg;

bool Near(RgbColor c, RgbColor want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// Colour at (x, y) counted from the top.
RgbColor TopDown(const Picture& p, int x, int y) {
    return p.GetPixelColor(x, p.GetHeight() - 1 - y);
}

TEST(PictureLoad, AnythingButASoundJpegIsAnInvalidPicture) {
    TempFolder dir;
    WriteSampleJpeg(dir / "good.jpg", SampleJpeg{});
    std::vector<std::uint8_t> good = ReadBytes(dir / "good.jpg");
    ASSERT_GT(good.size(), 600u);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}},
        {"soi only", {0xFF, 0xD8, 0xFF}},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 300)},
        {"cut in the scan", std::vector<std::uint8_t>(good.begin(), good.end() - 200)},
        {"garbage after soi",
         [] {
             std::vector<std::uint8_t> v = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11};
             v.resize(400, 0xA5);
             return v;
         }()},
    };
    for (const Case& c : cases) {
        std::string path = dir / (std::string(c.name) + ".jpg");
        WriteBytes(path, c.bytes);
        Picture p;
        EXPECT_FALSE(p.Load(path)) << c.name;
        EXPECT_FALSE(p.IsValid()) << c.name;
        EXPECT_EQ(p.GetWidth(), 0) << c.name;
        EXPECT_FALSE(p.GetLastError().empty()) << c.name;
        EXPECT_FALSE(p.Load(path, Picture::kEighthScale)) << c.name;
    }
    Picture missing;
    EXPECT_FALSE(missing.Load(dir / "no such file.jpg"));
    EXPECT_FALSE(missing.IsValid());

    // A picture that failed to load does nothing and answers false, without crashing.
    Picture p;
    EXPECT_FALSE(p.Resample(10, 10));
    EXPECT_FALSE(p.RotateRight());
    EXPECT_FALSE(p.Save(dir / "out.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.jpg"));
    EXPECT_EQ(p.GetPixelColor(0, 0), RgbColor{});
}

TEST(PictureLoad, RoundTripKeepsSizeAndColoursAndScaledLoadsRoundUp) {
    TempFolder dir;
    for (bool progressive : {false, true}) {
        SampleJpeg s;
        s.width = 803;
        s.height = 601;
        s.progressive = progressive;
        WriteSampleJpeg(dir / "p.jpg", s);
        Picture p;
        ASSERT_TRUE(p.Load(dir / "p.jpg")) << p.GetLastError();
        EXPECT_EQ(p.GetWidth(), 803);
        EXPECT_EQ(p.GetHeight(), 601);
        EXPECT_EQ(p.GetBpp(), 24);
        EXPECT_TRUE(Near(TopDown(p, 100, 100), {230, 32, 20}, 12));    // red top left
        EXPECT_TRUE(Near(TopDown(p, 700, 500), {235, 235, 180}, 40));  // white bottom right
        // Row 0 of GetPixelColor is the bottom row.
        EXPECT_TRUE(Near(p.GetPixelColor(100, 0), TopDown(p, 100, 600), 0));

        for (int denom : {2, 4, 8}) {
            Picture scaled;
            ASSERT_TRUE(scaled.Load(dir / "p.jpg", denom));
            EXPECT_EQ(scaled.GetWidth(), (803 + denom - 1) / denom);
            EXPECT_EQ(scaled.GetHeight(), (601 + denom - 1) / denom);
            EXPECT_EQ(scaled.GetSourceWidth(), 803);
            EXPECT_TRUE(Near(TopDown(scaled, 2, 2), {230, 20, 20}, 16));
        }
    }
}

TEST(PictureLoad, GreyAndCmykPictures) {
    TempFolder dir;
    SampleJpeg grey;
    grey.bpp = 8;
    WriteSampleJpeg(dir / "grey.jpg", grey);
    Picture g;
    ASSERT_TRUE(g.Load(dir / "grey.jpg"));
    EXPECT_EQ(g.GetBpp(), 8);
    RgbColor before = g.GetPixelColor(5, 5);
    EXPECT_EQ(before.r, before.g);
    ASSERT_TRUE(g.IncreaseBpp(24));
    EXPECT_EQ(g.GetBpp(), 24);
    EXPECT_EQ(g.GetPixelColor(5, 5), before);

    test::WriteCmykJpeg(dir / "cmyk.jpg", 40, 24, {255, 0, 0});  // no cyan, full magenta and yellow
    Picture c;
    ASSERT_TRUE(c.Load(dir / "cmyk.jpg")) << c.GetLastError();
    EXPECT_EQ(c.GetBpp(), 24);
    EXPECT_TRUE(Near(c.GetPixelColor(20, 12), {255, 0, 0}, 6));
}

TEST(PictureLoad, KeepsMetadataOnlyWhenAsked) {
    TempFolder dir;
    SampleJpeg s;
    s.orientation = 6;
    WriteSampleJpeg(dir / "e.jpg", s);
    Picture plain, kept;
    ASSERT_TRUE(plain.Load(dir / "e.jpg"));
    EXPECT_TRUE(plain.GetMarkers().empty());
    ASSERT_TRUE(kept.Load(dir / "e.jpg", Picture::kFullScale, true));
    ASSERT_EQ(kept.GetMarkers().size(), 1u);
    EXPECT_EQ(kept.GetMarkers()[0].data, test::ExifSegmentOf(dir / "e.jpg"));
    ASSERT_TRUE(kept.Save(dir / "again.jpg"));
    EXPECT_EQ(test::ExifSegmentOf(dir / "again.jpg"), kept.GetMarkers()[0].data);
}

TEST(PictureOps, ResampleGivesExactSizesWithoutAliasing) {
    for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {320, 240}, {4000, 1}, {33, 900}}) {
        Picture p = test::QuadrantPicture(160, 120);
        ASSERT_TRUE(p.Resample(w, h));
        EXPECT_EQ(p.GetWidth(), w);
        EXPECT_EQ(p.GetHeight(), h);
    }
    Picture p = test::QuadrantPicture(160, 120);
    EXPECT_FALSE(p.Resample(0, 10));
    EXPECT_FALSE(p.Resample(10, -1));
    EXPECT_EQ(p.GetWidth(), 160);

    // A one-pixel checkerboard shrunk by 10 is mid grey, not stripes.
    Picture board;
    ASSERT_TRUE(board.Create(400, 300, 24));
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            std::uint8_t v = ((x + y) & 1) ? 255 : 0;
            std::memset(board.MutableRow(y) + x * 3, v, 3);
        }
    }
    ASSERT_TRUE(board.Resample(40, 30));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            EXPECT_TRUE(Near(board.GetPixelColor(x, y), {128, 128, 128}, 3));
    }
    // Enlarging keeps the quadrants where they were.
    Picture small = test::QuadrantPicture(16, 12);
    ASSERT_TRUE(small.Resample(64, 48));
    EXPECT_TRUE(Near(TopDown(small, 3, 3), {230, 20, 20}, 12));
    EXPECT_TRUE(Near(TopDown(small, 60, 3), {20, 220, 30}, 16));
}

// Each output pixel takes the source at its centre: output x maps to (x + 0.5) * scale - 0.5.
// A picture shifted by half a pixel would show it against these values from a ramp.
TEST(PictureOps, ResampleSamplesAtPixelCentres) {
    struct Case {
        std::vector<int> source;  // one ramp
        std::vector<int> expected;
    } cases[] = {
        {{0, 64, 128, 192}, {0, 16, 48, 80, 112, 144, 176, 192}},  // doubled: edges held
        {{0, 50, 100, 150, 200}, {17, 100, 183}},                  // 5 to 3, centres 1/3, 2, 11/3
        {{0, 90, 180}, {0, 23, 68, 113, 158, 180}},                // 3 to 6: centres 0.25, 0.75 ...
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.source.size());
        const int m = static_cast<int>(c.expected.size());
        for (const bool across : {true, false}) {
            SCOPED_TRACE(std::to_string(n) + " to " + std::to_string(m) +
                         (across ? " across" : " down"));
            Picture p;
            ASSERT_TRUE(p.Create(across ? n : 2, across ? 2 : n, 24));
            for (int y = 0; y < p.GetHeight(); ++y) {
                for (int x = 0; x < p.GetWidth(); ++x) {
                    const int v = c.source[static_cast<std::size_t>(across ? x : y)];
                    std::memset(p.MutableRow(y) + x * 3, v, 3);
                }
            }
            ASSERT_TRUE(p.Resample(across ? m : 2, across ? 2 : m));
            for (int i = 0; i < m; ++i) {
                const std::uint8_t* at = across ? p.Row(0) + i * 3 : p.Row(i);
                EXPECT_NEAR(at[0], c.expected[static_cast<std::size_t>(i)], 1) << "pixel " << i;
            }
        }
    }
}

TEST(PictureOps, ThumbnailShrinksToFitAndCentresOnTheCanvas) {
    struct Case {
        int w, h, tw, th;
        int pw, ph;  // size of the photo inside the canvas
    };
    for (const Case& c : {Case{4000, 3000, 128, 128, 128, 96}, Case{3000, 4000, 128, 128, 96, 128},
                          Case{100, 50, 128, 128, 100, 50}, Case{300, 20, 100, 100, 100, 6}}) {
        Picture p;
        ASSERT_TRUE(p.Create(c.w, c.h, 24, {0, 0, 255}));
        ASSERT_TRUE(p.Thumbnail(c.tw, c.th, {255, 0, 0}));
        ASSERT_EQ(p.GetWidth(), c.tw);
        ASSERT_EQ(p.GetHeight(), c.th);
        int left = (c.tw - c.pw) / 2, top = (c.th - c.ph) / 2;
        int photo = 0, pad = 0;
        for (int y = 0; y < c.th; ++y) {
            for (int x = 0; x < c.tw; ++x) {
                bool inside = x >= left && x < left + c.pw && y >= top && y < top + c.ph;
                RgbColor want = inside ? RgbColor{0, 0, 255} : RgbColor{255, 0, 0};
                ASSERT_EQ(TopDown(p, x, y), want) << c.w << "x" << c.h << " at " << x << "," << y;
                (inside ? photo : pad)++;
            }
        }
        EXPECT_EQ(photo, c.pw * c.ph);
    }
}

TEST(PictureOps, UnsharpMaskSteepensEdgesAndLeavesFlatAreas) {
    Picture p;
    ASSERT_TRUE(p.Create(40, 20, 24, {100, 100, 100}));
    Picture flat = p;
    ASSERT_TRUE(flat.UnsharpMask(5.0f, 0.5f, 0));
    EXPECT_EQ(test::MaxPixelDifference(flat, p), 0);

    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x)
            std::memset(p.MutableRow(y) + x * 3, 200, 3);
    }
    ASSERT_TRUE(p.UnsharpMask(5.0f, 0.5f, 0));
    EXPECT_LT(p.GetPixelColor(19, 10).r, 100);  // darker next to the edge
    EXPECT_GT(p.GetPixelColor(20, 10).r, 200);  // brighter on the other side
    EXPECT_EQ(p.GetPixelColor(0, 10).r, 100);   // far away, untouched
    // A threshold above every difference leaves the picture as it was.
    Picture q = p;
    ASSERT_TRUE(q.UnsharpMask(5.0f, 0.5f, 255));
    EXPECT_EQ(test::MaxPixelDifference(q, p), 0);
}

TEST(PictureOps, QuarterTurnsMovePixelsExactly) {
    // 3 x 2, top-down:  a b c / d e f
    Picture p;
    ASSERT_TRUE(p.Create(3, 2, 24));
    std::uint8_t v = 10;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x, v += 10)
            std::memset(p.MutableRow(y) + x * 3, v, 3);
    }
    Picture right = p;
    ASSERT_TRUE(right.RotateRight());  // d a / e b / f c
    ASSERT_EQ(right.GetWidth(), 2);
    ASSERT_EQ(right.GetHeight(), 3);
    std::vector<int> got;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x)
            got.push_back(TopDown(right, x, y).r);
    }
    EXPECT_EQ(got, (std::vector<int>{40, 10, 50, 20, 60, 30}));

    Picture left = p;
    ASSERT_TRUE(left.RotateLeft());  // c f / b e / a d
    got.clear();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x)
            got.push_back(TopDown(left, x, y).r);
    }
    EXPECT_EQ(got, (std::vector<int>{30, 60, 20, 50, 10, 40}));

    Picture big = test::QuadrantPicture(203, 77);
    Picture turned = big;
    ASSERT_TRUE(turned.RotateRight());
    ASSERT_TRUE(turned.RotateLeft());
    EXPECT_EQ(test::MaxPixelDifference(turned, big), 0);
}

TEST(PictureSave, ReplacesWholeFilesAndReportsFailures) {
    TempFolder dir;
    std::string path = dir / "t.jpg";
    WriteBytes(path, std::vector<std::uint8_t>(5000, 'x'));
    Picture p = test::QuadrantPicture(64, 48);
    p.SetJpegQuality(50);
    ASSERT_TRUE(p.Save(path));
    EXPECT_EQ(test::FirstQuantValue(path), 16);  // the standard table at quality 50
    Picture back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.GetWidth(), 64);

    EXPECT_FALSE(p.Save(dir / "missing folder/t.jpg"));
    EXPECT_FALSE(p.GetLastError().empty());
    // Nothing but the saved file is left in the folder (no temporary files).
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(PictureLoad, CameraFixturesLoadAtTheirManifestSize) {
    std::string dir = test::CameraFixturesDir();
    if (dir.empty()) FAIL() << "camera fixtures not present";
    std::ifstream manifest(dir + "/manifest.tsv");
    std::string line;
    std::getline(manifest, line);
    int checked = 0;
    while (std::getline(manifest, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, '\t');)
            f.push_back(cell);
        ASSERT_GT(f.size(), 8u);
        int w = std::stoi(f[7]), h = std::stoi(f[8]);
        Picture p;
        ASSERT_TRUE(p.Load(dir + "/" + f[0], Picture::kEighthScale))
            << f[0] << ": " << p.GetLastError();
        EXPECT_EQ(p.GetWidth(), (w + 7) / 8) << f[0];
        EXPECT_EQ(p.GetHeight(), (h + 7) / 8) << f[0];
        ++checked;
    }
    EXPECT_GT(checked, 30);
    Picture progressive;
    ASSERT_TRUE(progressive.Load(dir + "/Issue_609.jpg"));
    EXPECT_EQ(progressive.GetWidth(), 250);
}

}  // namespace
}  // namespace tavio
