// Imaging speed on camera-like 12-megapixel JPEGs: 128-pixel thumbnails, 1/8-scale loads, full
// loads and the lossless turn by jpgrotw. bench/imaging_peers.sh measures the peer tools on the
// same files in the same run.
//
//   imaging_bench                        run the benchmarks (samples in a temporary folder)
//   imaging_bench --write-samples DIR    only write the sample JPEGs into DIR

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/rotation.h"
#include "engine/thumbnail.h"
#include "imaging/picture.h"
#include "platform/process.h"

namespace {

constexpr int kSamples = 4;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth shapes, fine texture and sensor noise, so that the entropy coder has as much to do
// as with a photograph at camera quality.
tavio::Picture CameraLikePicture(unsigned seed) {
    tavio::Picture p;
    p.Create(kWidth, kHeight, 24);
    std::mt19937 rng(seed);
    std::normal_distribution<float> noise(0.0f, 4.0f);
    std::uniform_real_distribution<float> phase(0.0f, 6.28f);
    const float a = phase(rng), b = phase(rng), c = phase(rng);
    std::vector<float> grain(4096);
    for (float& g : grain)
        g = noise(rng);
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = p.MutableRow(y);
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            float n = grain[state >> 20];
            float fx = x / 600.0f, fy = y / 450.0f;
            float base = 110 + 60 * std::sin(fx + a) * std::cos(fy + b);
            float texture = 18 * std::sin(x * 0.21f + std::sin(y * 0.05f + c) * 3) *
                            std::sin(y * 0.17f + x * 0.013f);
            float edge = ((x / 250 + y / 190) % 3 == 0) ? 35.0f : 0.0f;
            float v = base + texture + edge + n;
            auto clamp = [](float f) {
                return static_cast<std::uint8_t>(f < 0 ? 0 : f > 255 ? 255 : f);
            };
            row[x * 3] = clamp(v * 1.08f + 10);
            row[x * 3 + 1] = clamp(v);
            row[x * 3 + 2] = clamp(v * 0.85f + 20 + n);
        }
    }
    p.SetJpegQuality(92);
    p.SetJpegSubsampling(tavio::jpeg::Subsampling::k422);
    return p;
}

std::vector<std::string> WriteSamples(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::vector<std::string> files;
    for (int i = 0; i < kSamples; ++i) {
        std::string path = (dir / ("camera_" + std::to_string(i) + ".jpg")).string();
        if (!std::filesystem::exists(path)) {
            tavio::Picture p = CameraLikePicture(static_cast<unsigned>(i + 1));
            if (!p.Save(path)) {
                std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(),
                             p.GetLastError().c_str());
                std::exit(1);
            }
        }
        files.push_back(path);
    }
    return files;
}

std::filesystem::path SampleDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "tavio-imaging-bench";
    return dir;
}

const std::vector<std::string>& Samples() {
    static const std::vector<std::string> files = WriteSamples(SampleDir());
    return files;
}

void BM_Thumbnail128(benchmark::State& state) {
    const auto& files = Samples();
    tavio::ThumbnailSettings s;  // method 0, 128 wide, quality 90: a 128 x 96 thumbnail
    std::string out = (SampleDir() / "thumb.jpg").string();
    std::size_t i = 0;
    for (auto _ : state) {
        if (!tavio::MakeThumbnail(files[i++ % files.size()], out, s)) state.SkipWithError("failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Thumbnail128)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadEighth(benchmark::State& state) {
    const auto& files = Samples();
    tavio::Picture p;  // reused, as the copy job keeps its pictures
    std::size_t i = 0;
    for (auto _ : state) {
        if (!p.Load(files[i++ % files.size()], tavio::Picture::kEighthScale)) {
            state.SkipWithError("failed");
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadEighth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFull(benchmark::State& state) {
    const auto& files = Samples();
    std::size_t i = 0;
    for (auto _ : state) {
        tavio::Picture p;  // a fresh picture per file: the buffer pool must make this cheap
        if (!p.Load(files[i++ % files.size()])) state.SkipWithError("failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadFull)->Unit(benchmark::kMillisecond)->UseRealTime();

// The jpgrotw process on a copy of a sample, the copying excluded.
void BM_JpgrotwProcess(benchmark::State& state) {
    const auto& files = Samples();
    // jpgrotw is built into the same folder as this program.
    std::string tool =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "jpgrotw").string();
    std::string copy = (SampleDir() / "turn.jpg").string();
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(files[i++ % files.size()], copy,
                                   std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (!tavio::RunProcess(tool, {"90", copy}, "").Succeeded()) state.SkipWithError("failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JpgrotwProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-samples") == 0) {
        for (const std::string& f : WriteSamples(argv[2]))
            std::printf("%s\n", f.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
