// Pictures that once cost a decode far more than their size (the regression folder), and the
// memory that progressive decodes share.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "imaging/jpeg_codec.h"
#include "imaging/picture.h"
#include "support/imaging_samples.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

const fs::path kFolder = fs::path(TAVIO_TESTS_DIR) / "imaging" / "picture_regressions";

void EighthOrMore(int, int, int* w, int* h) {
    *w = 64;
    *h = 48;
}

// Refused from their frame header, before libjpeg allocates what the declared size asks.
TEST(PictureRegressions, DeclaredSizesBeyondTheLimitsAreRefusedUnread) {
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"progressive_declaring_754_megapixels.jpg",
         "declares 24001x31423 pixels, more than any camera writes"},
        {"progressive_coefficients_past_the_memory_limit.jpg",
         "needs 205 MB to decode its 12000x6000 pixels, more than the 192 MB allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        EXPECT_FALSE(picture.LoadCovering((kFolder / c.name).string(), EighthOrMore));
        EXPECT_EQ(picture.GetLastError(), c.why);
        EXPECT_FALSE(picture.IsValid());
    }
    EXPECT_GT(std::uint64_t{24001} * 31423, jpeg::kMaxPixels);
    EXPECT_LT(std::uint64_t{12000} * 6000, jpeg::kMaxPixels);
}

// Progressive pictures that need more together than the shared limit all decode: each waits
// for the memory the others give back instead of failing.
TEST(PictureRegressions, ProgressiveDecodesShareTheirMemoryByTurns) {
    TempFolder dir;
    test::SampleJpeg sample;
    sample.width = 4000;
    sample.height = 4000;
    sample.subsampling = jpeg::Subsampling::k444;  // 96 MB of coefficients each
    sample.progressive = true;
    sample.exif = false;
    const std::string path = dir / "large.jpg";
    test::WriteSampleJpeg(path, sample);
    ASSERT_GT(3 * (std::uint64_t{4000} * 4000 * 6), jpeg::kWholeImageMemory);
    std::vector<int> loaded(3, 0);
    std::vector<std::thread> threads;
    for (int& ok : loaded)
        threads.emplace_back([&ok, &path] {
            Picture picture;
            ok = picture.LoadCovering(path, EighthOrMore) && picture.GetWidth() == 500;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(loaded, std::vector<int>(3, 1));
}

}  // namespace
}  // namespace tavio
