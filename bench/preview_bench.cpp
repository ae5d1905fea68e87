// What the strip, scene and thumbnail pictures of RAW and HEIF files cost beside a JPEG's
// eighth-scale decode, as the copy loop prepares them (strip 64 pixels wide, scene on):
//
//   JpegEighth/camera     the camera fixtures' JPEGs, each decoded at one eighth
//   JpegEighth/12mp       a camera-like 4000 x 3000 JPEG at one eighth
//   RawPreview/12mp       the same JPEG as the full-size preview of a TIFF RAW (libexiv2)
//   RawPreview/<fixture>  the format fixtures' RAW files (their previews are cut short)
//   HeifThumbnail/12mp    a 4032 x 3024 HEIF's stored 320 x 240 thumbnail (libheif)
//   HeifPrimary/12mp      the same HEIF's whole image decoded: what a file without a thumbnail
//                         would cost
//
// Take figures side by side in one run (flock /tmp/tavio-bench.lock): the machine is shared.

#include <benchmark/benchmark.h>
#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/picture_prep.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture.h"

namespace {

namespace fs = std::filesystem;

tavio::PictureNeeds StripAndScene() {
    tavio::PictureNeeds needs;
    needs.strip = true;
    needs.scene = true;
    return needs;
}

const fs::path& Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() /
                     ("tavio-preview-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Smooth shapes under noise, so that the coders have a photograph's work to do.
tavio::Picture Photo(int w, int h) {
    tavio::Picture p;
    p.Create(w, h, 24);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = p.MutableRow(y);
        for (int x = 0; x < w; ++x) {
            const int v = 90 + (x / 40 + y / 30) % 5 * 25;
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] =
                    static_cast<std::uint8_t>(std::clamp(v + 10 * c + noise(rng), 0, 255));
        }
    }
    return p;
}

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}

// A little-endian TIFF whose first directory points at `jpeg` as its preview, as many RAW
// files carry theirs; written as .DNG.
fs::path TiffRawHolding(const std::vector<std::uint8_t>& jpeg, int w, int h) {
    std::vector<std::uint8_t> b = {'I', 'I', 42, 0};
    Put32(b, 8);
    const std::uint16_t entries = 6;
    const std::uint32_t data = 8 + 2 + entries * 12 + 4;
    Put16(b, entries);
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
        Put16(b, tag);
        Put16(b, type);
        Put32(b, 1);
        Put32(b, value);
    };
    entry(254, 4, 1);  // a reduced picture
    entry(256, 4, static_cast<std::uint32_t>(w));
    entry(257, 4, static_cast<std::uint32_t>(h));
    entry(259, 3, 6);  // JPEG
    entry(513, 4, data);
    entry(514, 4, static_cast<std::uint32_t>(jpeg.size()));
    Put32(b, 0);
    b.insert(b.end(), jpeg.begin(), jpeg.end());
    const fs::path path = Scratch() / "PREVIEW.DNG";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

const fs::path& TwelveMegapixelJpeg() {
    static const fs::path path = [] {
        tavio::Picture p = Photo(4000, 3000);
        p.SetJpegQuality(92);
        const fs::path out = Scratch() / "PHOTO.JPG";
        p.Save(out.string());
        return out;
    }();
    return path;
}

const fs::path& TwelveMegapixelHeif() {
    static const fs::path path = [] {
        const fs::path out = Scratch() / "PHOTO.HEIC";
        const int w = 4032, h = 3024;
        tavio::Picture p = Photo(w, h);
        heif_context* context = heif_context_alloc();
        heif_encoder* encoder = nullptr;
        heif_image* image = nullptr;
        heif_image_handle* handle = nullptr;
        heif_image_handle* thumb = nullptr;
        if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
                heif_error_Ok &&
            heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
                    .code == heif_error_Ok &&
            heif_image_add_plane(image, heif_channel_interleaved, w, h, 8).code == heif_error_Ok) {
            int stride = 0;
            std::uint8_t* to = heif_image_get_plane(image, heif_channel_interleaved, &stride);
            for (int y = 0; y < h; ++y)
                std::memcpy(to + static_cast<std::size_t>(y) * stride, p.Row(y), p.Stride());
            heif_encoder_set_lossy_quality(encoder, 80);
            if (heif_context_encode_image(context, image, encoder, nullptr, &handle).code ==
                    heif_error_Ok &&
                heif_context_encode_thumbnail(context, image, handle, encoder, nullptr, 320, &thumb)
                        .code == heif_error_Ok) {
                heif_context_write_to_file(context, out.string().c_str());
            }
        }
        heif_image_handle_release(thumb);
        heif_image_handle_release(handle);
        heif_image_release(image);
        if (encoder) heif_encoder_release(encoder);
        heif_context_free(context);
        return out;
    }();
    return path;
}

void JpegFiles(benchmark::State& state, const std::vector<std::string>& files) {
    const tavio::PictureNeeds needs = StripAndScene();
    std::vector<std::uint8_t> buffer;
    std::size_t i = 0;
    for (auto _ : state) {
        const tavio::PreparedPictures p =
            tavio::PreparePicturesFromFile(files[i++ % files.size()], needs, 0, buffer);
        if (!p.loaded) state.SkipWithError(p.error.c_str());
    }
}

void BM_JpegEighthCamera(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path(TAVIO_FIXTURES_DIR) / "cameras")) {
        const std::string ext = e.path().extension().string();
        if (ext == ".jpg" || ext == ".JPG") files.push_back(e.path().string());
    }
    if (files.empty()) return state.SkipWithError("no camera fixtures");
    JpegFiles(state, files);
}
BENCHMARK(BM_JpegEighthCamera)->Name("JpegEighth/camera")->Unit(benchmark::kMillisecond);

void BM_JpegEighth12mp(benchmark::State& state) {
    JpegFiles(state, {TwelveMegapixelJpeg().string()});
}
BENCHMARK(BM_JpegEighth12mp)->Name("JpegEighth/12mp")->Unit(benchmark::kMillisecond);

void Previews(benchmark::State& state, const std::string& path, bool must_load) {
    const tavio::PictureNeeds needs = StripAndScene();
    for (auto _ : state) {
        const tavio::PreparedPictures p = tavio::PreparePreviewPictures(path, needs);
        if (must_load && !p.loaded) state.SkipWithError(p.error.c_str());
    }
}

void BM_RawPreview12mp(benchmark::State& state) {
    std::ifstream in(TwelveMegapixelJpeg(), std::ios::binary);
    const std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    Previews(state, TiffRawHolding(jpeg, 4000, 3000).string(), true);
}
BENCHMARK(BM_RawPreview12mp)->Name("RawPreview/12mp")->Unit(benchmark::kMillisecond);

void BM_RawPreviewFixture(benchmark::State& state, const char* name) {
    Previews(state, (fs::path(TAVIO_FIXTURES_DIR) / "formats" / name).string(), false);
}
BENCHMARK_CAPTURE(BM_RawPreviewFixture, raf, "FujiFilm.raf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPreviewFixture, rw2, "Panasonic.rw2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPreviewFixture, nef, "Nikon.nef")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPreviewFixture, cr2, "CanonRaw.cr2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPreviewFixture, dng, "DNG.dng")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPreviewFixture, crw, "CanonRaw.crw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPreviewFixture, cr3, "CanonRaw.cr3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPreviewFixture, mrw, "Minolta.mrw")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPreviewFixture, iiq, "PhaseOne.iiq")->Unit(benchmark::kMillisecond);

void BM_HeifThumbnail(benchmark::State& state) {
    Previews(state, TwelveMegapixelHeif().string(), true);
}
BENCHMARK(BM_HeifThumbnail)->Name("HeifThumbnail/12mp")->Unit(benchmark::kMillisecond);

void BM_HeifPrimary(benchmark::State& state) {
    const std::string path = TwelveMegapixelHeif().string();
    for (auto _ : state) {
        heif_context* context = heif_context_alloc();
        heif_image_handle* handle = nullptr;
        heif_image* image = nullptr;
        if (heif_context_read_from_file(context, path.c_str(), nullptr).code != heif_error_Ok ||
            heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok ||
            heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                              nullptr)
                    .code != heif_error_Ok) {
            state.SkipWithError("no decode");
        }
        heif_image_release(image);
        heif_image_handle_release(handle);
        heif_context_free(context);
    }
}
BENCHMARK(BM_HeifPrimary)->Name("HeifPrimary/12mp")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Scratch(), ignored);
    return 0;
}
