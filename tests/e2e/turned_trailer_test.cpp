// tavio-cli turning photos whose files go on after the picture (a phone's motion photo, a
// camera's MPF file) and deleting their originals: the turned copies keep every byte that
// followed the picture, so the originals may go.

#include <gtest/gtest.h>

#include <random>

#include "cli_driver.h"
#include "imaging/jpeg_structure.h"
#include "imaging/picture.h"
#include "support/imaging_samples.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;

TEST(TurnedTrailerCli, TurnedCopiesKeepWhatFollowsThePictureBeforeTheOriginalsGo) {
    CliWorld world;
    struct Photo {
        const char* name;
        int w, h;  // 640 x 480 is turned by jpgrotw, 100 x 75 re-encoded
        const char* date;
        const char* copy;
        bool mpf;
    };
    const Photo photos[] = {
        {"PXL_0001.JPG", 640, 480, "2024:05:06 07:08:09", "240506_070809.JPG", false},
        {"PXL_0002.JPG", 100, 75, "2024:05:06 07:08:10", "240506_070810.JPG", false},
        {"DSC_0003.JPG", 640, 480, "2024:05:06 07:08:11", "240506_070811.JPG", true},
    };
    std::mt19937 random(3);
    std::vector<std::vector<std::uint8_t>> trailers;
    for (const Photo& p : photos) {
        SampleJpeg s;
        s.width = p.w;
        s.height = p.h;
        s.subsampling = jpeg::Subsampling::k444;
        s.orientation = 6;
        s.date = p.date;
        const fs::path path = world.Path("card/DCIM/100PHONE") / p.name;
        fs::create_directories(path.parent_path());
        WriteSampleJpeg(path.string(), s);
        std::vector<std::uint8_t> bytes = ReadBytes(path);
        std::size_t end = bytes.size();
        if (p.mpf) {
            SampleJpeg small;
            small.width = 32;
            small.height = 24;
            WriteSampleJpeg(world.Path("further.jpg").string(), small);
            const MpfFile file = MakeMpfFile(bytes, {ReadBytes(world.Path("further.jpg"))}, false);
            bytes = file.bytes;
            end = file.picture_end;
        } else {
            for (int i = 0; i < 300000; ++i)  // the video
                bytes.push_back(static_cast<std::uint8_t>(random()));
        }
        trailers.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end());
        ASSERT_TRUE(WriteBytes(path, bytes));
    }

    const auto r =
        world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                   world.Folder("out"), "-ow_addsn", "-deleteorg", "on", "-rotatebyexif", "on"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("正常3個 元ファイル削除3個 サムネイル0個 回転3個 エラー0個"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(FilesBelow(world.Path("card")).empty());
    for (std::size_t k = 0; k < std::size(photos); ++k) {
        const Photo& p = photos[k];
        SCOPED_TRACE(p.name);
        const std::vector<std::uint8_t> copy = ReadBytes(world.Path("out") / p.copy);
        const std::vector<std::uint8_t>& trailer = trailers[k];
        ASSERT_GT(copy.size(), trailer.size());
        const std::size_t end = copy.size() - trailer.size();
        EXPECT_TRUE(std::equal(trailer.begin(), trailer.end(), copy.begin() + end));
        Picture turned;
        ASSERT_TRUE(turned.LoadFromMemory(copy.data(), end));
        EXPECT_EQ(turned.GetWidth(), p.h);
        EXPECT_EQ(turned.GetHeight(), p.w);
        EXPECT_EQ(ParseJpegLayout(copy.data(), copy.size()).orientation, 1);
        if (p.mpf) {
            const MpfEntries index = ReadMpfEntries(copy, false, 2);
            ASSERT_EQ(index.entries.size(), 2u);
            EXPECT_EQ(index.entries[0].first, end);
            EXPECT_EQ(index.header + index.entries[1].second, end);
        }
    }
}

}  // namespace
}  // namespace tavio::test
