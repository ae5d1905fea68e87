// Naming patterns and shooting information: the per-file work of planning a copy job.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "imaging/exif_fallback.h"
#include "naming/exif_info.h"
#include "naming/exiv2_reader.h"
#include "naming/pattern.h"
#include "naming/shooting_info.h"

namespace {

std::vector<std::string> CameraFiles() {
    std::vector<std::string> files;
    const std::filesystem::path folder = std::filesystem::path(TAVIO_FIXTURES_DIR) / "cameras";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (ext == ".JPG") files.push_back(entry.path().string());
    }
    return files;
}

void ExpandPatternBench(benchmark::State& state, const char* pattern, const char* suffix) {
    std::string out;
    std::int64_t shot = 1110892322;  // 2005-03-15
    for (auto _ : state) {
        tavio::ExpandPattern(out, shot, pattern, 1676329750, suffix, "IMG_0001", "Canon",
                             "Canon EOS 5D", "JPG", 12);
        benchmark::DoNotOptimize(out.data());
        ++shot;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(ExpandPatternBench, file_name, "%y%m%d_%H%M%S", "JPG");
BENCHMARK_CAPTURE(ExpandPatternBench, every_text_code, "%Y%m%d_%H%M%S_%w%W%g_%k_%l_%o_%c", "JPG");
BENCHMARK_CAPTURE(ExpandPatternBench, folder_with_pictures, "%p/%Y%m/", "");

// Files per second over the camera fixtures, page cache warm.
template <typename Read>
void OverCameraFiles(benchmark::State& state, Read read) {
    const std::vector<std::string> files = CameraFiles();
    if (files.empty()) {
        state.SkipWithError("camera fixtures not found");
        return;
    }
    for (auto _ : state) {
        for (const std::string& file : files)
            read(file);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

void ExifRead(benchmark::State& state) {
    OverCameraFiles(state, [](const std::string& file) {
        tavio::ExifInfo info;
        benchmark::DoNotOptimize(info.Read(file));
    });
}
BENCHMARK(ExifRead);

// The two halves of Read, each over every file: our own reader and the libexif kit.
void OwnReaderOnly(benchmark::State& state) {
    OverCameraFiles(state, [](const std::string& file) {
        tavio::ExifInfo info;
        benchmark::DoNotOptimize(info.ParseApp1(file));
    });
}
BENCHMARK(OwnReaderOnly);

void LibexifKitOnly(benchmark::State& state) {
    OverCameraFiles(state, [](const std::string& file) {
        benchmark::DoNotOptimize(tavio::DecodeExifFallback(file).found);
    });
}
BENCHMARK(LibexifKitOnly);

// What libexiv2 is asked to read a file of this format as; nothing for the formats it is never
// asked about (videos).
std::optional<tavio::Exiv2Family> LibraryFamily(tavio::MediaFormat format) {
    switch (format) {
        case tavio::MediaFormat::kTiffRaw:
            return tavio::Exiv2Family::kTiffRaw;
        case tavio::MediaFormat::kFujiRaw:
            return tavio::Exiv2Family::kFujiRaw;
        case tavio::MediaFormat::kMinoltaRaw:
            return tavio::Exiv2Family::kMinoltaRaw;
        case tavio::MediaFormat::kLibraryRaw:
            return tavio::Exiv2Family::kCanonCiff;
        case tavio::MediaFormat::kIsoPicture:
            return tavio::Exiv2Family::kIsoPicture;
        default:
            return std::nullopt;
    }
}

// Each format fixture read by the reader Tavio picks for it, and by libexiv2 (with its ISO media
// support on): the measurement behind which reads what.
const bool kFormatBenchmarks = [] {
    const std::filesystem::path folder = std::filesystem::path(TAVIO_FIXTURES_DIR) / "formats";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".md")) continue;
        benchmark::RegisterBenchmark(
            ("ShootingInfo/tavio/" + name).c_str(), [path](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(tavio::ReadShootingInfo(path).hasTime);
            });
        const auto family = LibraryFamily(tavio::FormatOfName(name));
        if (!family) continue;
        benchmark::RegisterBenchmark(
            ("ShootingInfo/libexiv2/" + name).c_str(), [path, family](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(tavio::ReadWithExiv2(path, *family).found);
            });
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
