// Engine benchmarks: the source scan and naming of a 10,000-file card tree, and the content
// test on two equal 100 MB files against `cmp` on the same pair in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/dcim_list.h"
#include "engine/same_content.h"

namespace {

namespace fs = std::filesystem;

// A temporary tree removed at exit.
struct Tree {
    fs::path root;
    Tree() {
        root = fs::temp_directory_path() /
               ("tavio-engine-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Tree& Workspace() {
    static Tree tree;
    return tree;
}

// The leading part of a real camera file (its Exif segment) when the fixtures are there, so
// naming reads real shooting information; otherwise a file without it.
std::string PictureBytes() {
    std::ifstream in(fs::path(TAVIO_FIXTURES_DIR) / "cameras" / "Canon_PowerShot_A85.jpg",
                     std::ios::binary);
    std::string bytes(32 * 1024, '\0');
    if (in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return bytes;
    return "not a picture";
}

constexpr int kFiles = 10'000;

// 4 cards x 5 DCIM folders x 500 files, with previews and other files beside them.
const std::string& CardSources() {
    static const std::string sources = [] {
        const std::string bytes = PictureBytes();
        std::string list;
        int made = 0;
        for (int card = 0; card < 4; ++card) {
            const fs::path dcim = Workspace().root / ("card" + std::to_string(card)) / "DCIM";
            for (int folder = 0; folder < 5; ++folder) {
                const fs::path dir = dcim / (std::to_string(100 + folder) + "CANON");
                fs::create_directories(dir / "PREVIEW");
                for (int i = 0; i < kFiles / 20; ++i, ++made) {
                    char name[32];
                    std::snprintf(name, sizeof name, "IMG_%04d.%s", i, i % 10 == 9 ? "MOV" : "JPG");
                    std::ofstream(dir / name, std::ios::binary) << bytes;
                }
                std::ofstream(dir / "INDEX.DAT") << "x";
                std::ofstream(dir / "PREVIEW" / "P.JPG") << "x";
            }
            list += (list.empty() ? "" : ",") + dcim.string() + "/";
        }
        return list;
    }();
    return sources;
}

void BM_CollectFolders(benchmark::State& state) {
    const std::string& sources = CardSources();
    tavio::CDcimList list;
    list.SetVideoExtensions("MOV");
    for (auto _ : state) {
        list.CollectFolders(sources, nullptr);
        benchmark::DoNotOptimize(list.GetCount());
    }
    if (list.GetCount() != kFiles) state.SkipWithError("wrong file count");
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_CollectFolders)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NameFiles(benchmark::State& state) {
    tavio::CDcimList list;
    list.SetVideoExtensions("MOV");
    list.CollectFolders(CardSources(), nullptr);
    for (auto _ : state) {
        list.NameFiles("%y%m%d_%H%M%S", "%o_thumb", "/pics/%Y/%m%d/,/backup/%k_%l/", "/thumbs/",
                       "/videos/%Y/", nullptr, 0, 3);
    }
    state.SetItemsProcessed(state.iterations() * list.GetCount());
}
BENCHMARK(BM_NameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr std::size_t kCompareSize = 100u << 20;

const std::pair<std::string, std::string>& EqualPair() {
    static const std::pair<std::string, std::string> pair = [] {
        std::string data(kCompareSize, '\0');
        std::mt19937_64 generator(7);
        for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
            const auto v = generator();
            std::memcpy(&data[i], &v, 8);
        }
        const std::string a = (Workspace().root / "equal_a.bin").string();
        const std::string b = (Workspace().root / "equal_b.bin").string();
        std::ofstream(a, std::ios::binary) << data;
        std::ofstream(b, std::ios::binary) << data;
        return std::make_pair(a, b);
    }();
    return pair;
}

void BM_IsSameContent100MB(benchmark::State& state) {
    const auto& [a, b] = EqualPair();
    for (auto _ : state) {
        if (!tavio::IsSameContent(a, b)) state.SkipWithError("files differ");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kCompareSize) * 2);
}
BENCHMARK(BM_IsSameContent100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cmp100MB(benchmark::State& state) {
    const auto& [a, b] = EqualPair();
    const std::string command = "cmp -s '" + a + "' '" + b + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("cmp failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kCompareSize) * 2);
}
BENCHMARK(BM_Cmp100MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
