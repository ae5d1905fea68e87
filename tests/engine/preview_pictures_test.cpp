#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "engine/picture_prep.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture.h"
#include "naming/embedded_preview.h"
#include "support/files.h"
#include "support/imaging_samples.h"
#include "support/job_recorder.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

fs::path Formats() {
    return fs::path(TAVIO_FIXTURES_DIR) / "formats";
}

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JPEG inside `bytes` that decodes at `w` x `h`, found by its own markers, not by the
// RAW's directories.
Picture EmbeddedJpeg(const std::vector<std::uint8_t>& bytes, int w, int h, int scale) {
    for (std::size_t at = 0; at + 3 < bytes.size(); ++at) {
        if (bytes[at] != 0xFF || bytes[at + 1] != 0xD8 || bytes[at + 2] != 0xFF) continue;
        Picture p;
        if (p.LoadFromMemory(bytes.data() + at, bytes.size() - at, scale) &&
            p.GetSourceWidth() == w && p.GetSourceHeight() == h) {
            return p;
        }
    }
    return {};
}

// A HEIF file of a w x h picture (left half red, right half blue) with a thumbnail of
// `thumb_size` pixels on its longer side, none when 0. False when no HEVC encoder is there.
bool WriteHeif(const fs::path& path, int w, int h, int thumb_size) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
              heif_error_Ok;
    heif_image* image = nullptr;
    if (ok) {
        heif_encoder_set_lossy_quality(encoder, 90);
        ok = heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
                     .code == heif_error_Ok &&
             heif_image_add_plane(image, heif_channel_interleaved, w, h, 8).code == heif_error_Ok;
    }
    if (ok) {
        int stride = 0;
        std::uint8_t* p = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* px = p + static_cast<std::size_t>(y) * stride + 3 * x;
                px[0] = x < w / 2 ? 220 : 20;
                px[1] = 20;
                px[2] = x < w / 2 ? 20 : 220;
            }
        heif_image_handle* handle = nullptr;
        ok = heif_context_encode_image(context, image, encoder, nullptr, &handle).code ==
             heif_error_Ok;
        if (ok && thumb_size > 0) {
            heif_image_handle* thumb = nullptr;
            ok = heif_context_encode_thumbnail(context, image, handle, encoder, nullptr, thumb_size,
                                               &thumb)
                     .code == heif_error_Ok;
            heif_image_handle_release(thumb);
        }
        heif_image_handle_release(handle);
        ok = ok && heif_context_write_to_file(context, path.string().c_str()).code == heif_error_Ok;
    }
    heif_image_release(image);
    if (encoder) heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// A little-endian TIFF RAW whose first directory holds the orientation and points at a
// 160 x 120 JPEG preview (left half red, right half blue).
bool WriteTiffRaw(const fs::path& path, int orientation) {
    Picture p;
    if (!p.Create(160, 120, 24, {20, 20, 220})) return false;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 80; ++x) {
            p.MutableRow(y)[3 * x] = 220;
            p.MutableRow(y)[3 * x + 2] = 20;
        }
    jpeg::EncodedJpeg jpeg;
    if (!p.Encode(&jpeg)) return false;
    std::vector<std::uint8_t> b = {'I', 'I', 42, 0};
    Put32(b, 8);
    const std::uint16_t entries = 7;
    Put16(b, entries);
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
        Put16(b, tag);
        Put16(b, type);
        Put32(b, 1);
        Put32(b, value);
    };
    entry(254, 4, 1);  // a reduced picture
    entry(256, 4, 160);
    entry(257, 4, 120);
    entry(259, 3, 6);  // JPEG
    entry(274, 3, static_cast<std::uint32_t>(orientation));
    entry(513, 4, 8 + 2 + entries * 12 + 4);
    entry(514, 4, static_cast<std::uint32_t>(jpeg.size));
    Put32(b, 0);
    b.insert(b.end(), jpeg.data, jpeg.data + jpeg.size);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

Picture::SizeNeed Need(int w, int h) {
    return [w, h](int, int, int* min_w, int* min_h) {
        *min_w = w;
        *min_h = h;
    };
}

// A RAW's embedded JPEG, and among several the smallest that covers what is shown: the RAF
// carries its 8 x 8 stand-in for the full picture and a 160 x 120 thumbnail.
TEST(EmbeddedPreviewTest, ARawShowsItsEmbeddedJpeg) {
    const fs::path raf = Formats() / "FujiFilm.raf";
    if (!fs::exists(raf)) FAIL() << "no format fixtures";
    test::TempFolder temp;
    const fs::path dng = temp.path() / "IMG_0001.DNG";
    ASSERT_TRUE(WriteTiffRaw(dng, 1));
    Picture picture;
    std::string why;
    ASSERT_TRUE(LoadEmbeddedPreview(dng.string(), Need(160, 120), &picture, &why)) << why;
    ASSERT_EQ(picture.GetWidth(), 160);
    EXPECT_EQ(test::MaxPixelDifference(picture, EmbeddedJpeg(Bytes(dng), 160, 120, 1)), 0);

    const Picture expected = EmbeddedJpeg(Bytes(raf), 160, 120, 2);
    ASSERT_TRUE(expected.IsValid());
    ASSERT_TRUE(LoadEmbeddedPreview(raf.string(), Need(64, 48), &picture, &why)) << why;
    EXPECT_EQ(picture.GetSourceWidth(), 160);
    EXPECT_EQ(picture.GetWidth(), 80);  // the half-scale decode covers 64 x 48
    EXPECT_EQ(test::MaxPixelDifference(picture, expected), 0);

    // Nothing larger than 8 x 8 needed: the small one serves.
    ASSERT_TRUE(LoadEmbeddedPreview(raf.string(), Need(8, 8), &picture, &why)) << why;
    EXPECT_EQ(picture.GetSourceWidth(), 8);

    // A Panasonic RAW's own JpgFromRaw (cut down to 8 x 8 in the fixture) when nothing covers.
    const fs::path rw2 = Formats() / "Panasonic.rw2";
    ASSERT_TRUE(LoadEmbeddedPreview(rw2.string(), Need(64, 48), &picture, &why)) << why;
    EXPECT_EQ(test::MaxPixelDifference(picture, EmbeddedJpeg(Bytes(rw2), 8, 8, 1)), 0);
}

// Previews cut short, absent or of an unknown kind give no picture and a reason, never a
// crash; the file is not touched.
TEST(EmbeddedPreviewTest, FilesWithoutAReadablePreviewGiveNone) {
    if (!fs::exists(Formats())) FAIL() << "no format fixtures";
    for (const char* name : {"Nikon.nef", "CanonRaw.cr2", "CanonRaw.cr3", "CanonRaw.crw", "DNG.dng",
                             "Minolta.mrw", "PhaseOne.iiq", "QuickTime.heic"}) {
        SCOPED_TRACE(name);
        const fs::path path = Formats() / name;
        const auto before = fs::last_write_time(path);
        Picture picture;
        std::string why;
        EXPECT_FALSE(LoadEmbeddedPreview(path.string(), Need(64, 48), &picture, &why));
        EXPECT_FALSE(picture.IsValid());
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(fs::last_write_time(path), before);
    }
    Picture picture;
    std::string why;
    EXPECT_FALSE(LoadEmbeddedPreview("/nonexistent/IMG_0001.NEF", Need(64, 48), &picture, &why));
}

// A damaged QuickTime video under a RAW's or HEIC's name is not given to libexiv2, whose video
// reader looped over its counts for minutes: no picture, and the reason says why.
TEST(EmbeddedPreviewTest, AVideoUnderAPicturesNameIsNotReadAsAVideo) {
    const fs::path folder = fs::path(TAVIO_TESTS_DIR) / "naming" / "media_regressions";
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"quicktime_sample_count_as_cr3.cr3", "not ISO media of a picture"},
        {"quicktime_sample_count_as_nef.nef", "its content is of another format than its name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        std::string why;
        EXPECT_FALSE(LoadEmbeddedPreview((folder / c.name).string(), Need(64, 48), &picture, &why));
        EXPECT_FALSE(picture.IsValid());
        EXPECT_EQ(why, c.why);
    }
}

// A HEIF file's stored thumbnail; without one (or with one too large) the whole image is not
// decoded.
TEST(EmbeddedPreviewTest, AHeifShowsItsThumbnailOnly) {
    test::TempFolder temp;
    const fs::path with = temp.path() / "with.heic", without = temp.path() / "without.HEIC",
                   large = temp.path() / "large.heif";
    if (!WriteHeif(with, 512, 384, 160)) GTEST_SKIP() << "no HEVC encoder";
    ASSERT_TRUE(WriteHeif(without, 512, 384, 0));
    ASSERT_TRUE(WriteHeif(large, 1600, 1200, 800));
    Picture picture;
    std::string why;
    ASSERT_TRUE(LoadEmbeddedPreview(with.string(), Need(64, 48), &picture, &why)) << why;
    EXPECT_EQ(picture.GetWidth(), 160);
    EXPECT_EQ(picture.GetHeight(), 120);
    const RgbColor left = picture.GetPixelColor(20, 60), right = picture.GetPixelColor(140, 60);
    EXPECT_GT(left.r, 180);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 180);
    EXPECT_LT(right.r, 60);
    EXPECT_FALSE(LoadEmbeddedPreview(without.string(), Need(64, 48), &picture, &why));
    // A "thumbnail" as large as a picture costs as much as one.
    EXPECT_FALSE(LoadEmbeddedPreview(large.string(), Need(64, 48), &picture, &why));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
}

// A thumbnail whose declared size (ispe) is small but whose coded stream is large: the decoder
// sizes its buffers from the stream (a 12 KB file of this kind took 2.2 GB), so nothing wider
// or taller than a thumbnail may be decoded whatever the file declares.
TEST(EmbeddedPreviewTest, AHeifThumbnailCodedLargerThanDeclaredIsNotDecoded) {
    test::TempFolder temp;
    const fs::path lying = temp.path() / "lying.heic";
    if (!WriteHeif(lying, 1600, 1200, 1200)) GTEST_SKIP() << "no HEVC encoder";
    std::string bytes = test::ReadTextFile(lying);
    // ispe: size, "ispe", version and flags, width, height (big-endian).
    bool patched = false;
    for (std::size_t at = bytes.find("ispe"); at != std::string::npos;
         at = bytes.find("ispe", at + 4)) {
        if (at + 16 > bytes.size()) break;
        const auto u32 = [&](std::size_t i) {
            return std::uint32_t(std::uint8_t(bytes[i])) << 24 |
                   std::uint32_t(std::uint8_t(bytes[i + 1])) << 16 |
                   std::uint32_t(std::uint8_t(bytes[i + 2])) << 8 | std::uint8_t(bytes[i + 3]);
        };
        if (u32(at + 8) != 1200) continue;
        const char small[8] = {0, 0, 0, 32, 0, 0, 0, 24};
        bytes.replace(at + 8, 8, small, 8);
        patched = true;
    }
    ASSERT_TRUE(patched) << "no thumbnail ispe of width 1200";
    ASSERT_TRUE(test::WriteTextFile(lying, bytes));
    Picture picture;
    std::string why;
    EXPECT_FALSE(LoadEmbeddedPreview(lying.string(), Need(64, 48), &picture, &why))
        << picture.GetWidth() << "x" << picture.GetHeight();
}

// A job over a card of RAW and HEIF files: those with a picture show it in the strip and the
// scene and make their thumbnail from it, the others show their placeholder; none is reported,
// and every copy is the original's bytes (no RAW or HEIF file is ever turned, even with
// rotation on).
TEST(PreviewJobTest, StripAndSceneShowTheirPicturesAndNothingIsRewritten) {
    if (!fs::exists(Formats())) FAIL() << "no format fixtures";
    test::TempFolder temp;
    const fs::path dcim = temp.path() / "card" / "DCIM" / "100TEST";
    fs::create_directories(dcim);
    fs::copy_file(Formats() / "FujiFilm.raf", dcim / "DSCF0001.RAF");
    fs::copy_file(Formats() / "Nikon.nef", dcim / "DSC_0002.NEF");
    fs::copy_file(Formats() / "QuickTime.heic", dcim / "IMG_0003.HEIC");
    const bool heif = WriteHeif(dcim / "IMG_0004.HEIC", 512, 384, 160);
    // Upright only once turned: its copy stays as it came and its picture as stored.
    ASSERT_TRUE(WriteTiffRaw(dcim / "IMG_0005.DNG", 6));
    ASSERT_TRUE(WriteTiffRaw(dcim / "IMG_0006.DNG", 1));
    fs::copy_file(fs::path(TAVIO_FIXTURES_DIR) / "cameras" / "Nikon_D70.jpg",
                  dcim / "IMG_0006.JPG");

    JobSettings settings;
    settings.b_auto_detect = 0;
    settings.b_manual_detect = 1;
    settings.indir = temp.Folder("card/DCIM");
    settings.outdir = temp.Folder("out");
    settings.m_extensions = "JPG,RAF,NEF,HEIC,DNG";  // the designed default is JPG alone
    settings.b_eject = 0;
    settings.b_orientation = 1;
    settings.b_add_serial = 1;  // the two HEIF files carry no date: named by one file time
    settings.m_glPicture = 1;
    settings.b_thumb = 1;
    settings.thumbwidth = 32;
    settings.thumbdir = temp.Folder("thumbs");
    std::atomic<bool> cancel{false};
    test::JobRecorder recorder;
    JobContext context;
    context.cancel = &cancel;
    context.confirm_answer = &recorder.answer;
    context.observer = &recorder;
    context.wants_scene_pictures = true;
    const JobOutcome outcome = CopyJobThread(settings, context);

    const std::size_t pictures = heif ? 3 : 2;  // RAF, DNG, HEIF; and the twin's two below
    EXPECT_EQ(outcome.counters.copied_count, heif ? 7u : 6u);
    EXPECT_EQ(outcome.counters.error_count, 0u);
    EXPECT_EQ(outcome.counters.rotated_count, 0u);
    EXPECT_TRUE(recorder.failures.empty());
    EXPECT_EQ(recorder.With("strip picture").size(), pictures + 2);
    EXPECT_EQ(recorder.With("strip file").size(), 2u);
    EXPECT_EQ(recorder.With("scene picture 128x128").size(), pictures + 2);
    for (const StripEntry& entry : recorder.strip) {
        if (entry.kind != StripEntry::Kind::kPicture ||
            entry.text.find(".JPG") != std::string::npos)
            continue;
        EXPECT_EQ(entry.picture.width, 64);
        EXPECT_EQ(entry.height, 48);  // 160 x 120 at the strip's 64 pixels
    }
    // A thumbnail for each file with a picture, from that picture; none for the others, and
    // none for a RAW beside its JPEG twin, whose thumbnail is the JPEG's.
    EXPECT_EQ(outcome.counters.thumb_count, pictures + 1);  // and the JPEG's
    std::size_t thumbs = 0;
    for (const auto& file : fs::directory_iterator(temp.path() / "thumbs")) {
        ++thumbs;
        Picture thumb;
        ASSERT_TRUE(thumb.Load(file.path().string())) << file.path();
        EXPECT_EQ(thumb.GetWidth(), 32);
    }
    EXPECT_EQ(thumbs, pictures + 1);
    std::size_t copies = 0;
    for (const auto& file : fs::recursive_directory_iterator(temp.path() / "out")) {
        if (!file.is_regular_file()) continue;
        ++copies;
        const std::vector<std::uint8_t> copy = Bytes(file.path());
        bool same = false;
        for (const auto& original : fs::directory_iterator(dcim))
            same = same || Bytes(original.path()) == copy;
        EXPECT_TRUE(same) << file.path();
    }
    EXPECT_EQ(copies, heif ? 7u : 6u);
}

}  // namespace
}  // namespace tavio
