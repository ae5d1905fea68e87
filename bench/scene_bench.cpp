// Frame cost of the 3D scene on the software renderer with everything busy: two drive signs
// (one blinking), the cage, two flying cards, the clock racing with its trail, and a caption.
// Run under xvfb-run. Reports the median and 99th percentile of a finished frame against the
// timer's 16 ms period, at the sizes control 1048 has in the main window as built from each
// layout (normal, and small from tavio_jp_small.so beside the program), and at twice the
// normal size.
//
// With --shots=DIR it writes screenshots of the scene idle with two cards, during a job with
// flying pictures, and showing a caption, instead of measuring.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/folders.h"
#include "progress/scene_view.h"
#include "progress/scene_view_window.h"
#include "resources/resource_library.h"
#include "ui/control_access.h"
#include "ui/dialog_builder.h"

namespace {

using tavio::CglType;
using tavio::ScenePicture;

constexpr double kPeriodMs = 16;

tavio::SceneSystem BenchSystem() {
    auto real = tavio::SceneSystem::Real();
    real.letter_of = [](const std::string& item) -> char {
        return item.size() >= 2 && item[1] == ':' ? item[0] : 0;
    };
    real.capacity_of = [](int index) { return index == 3 ? std::string("512") : "32G"; };
    return real;
}

// A 128 x 128 picture: a sky over a field with a sun, shifted by `seed`.
ScenePicture Picture(int seed, std::int64_t shot_time) {
    ScenePicture p;
    p.picture.width = p.picture.height = tavio::kScenePictureSide;
    p.picture.rgb.resize(size_t(128) * 128 * 3);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            std::uint8_t* px = &p.picture.rgb[(size_t(y) * 128 + x) * 3];
            const bool sun =
                (x - 90 - seed % 20) * (x - 90 - seed % 20) + (y - 30) * (y - 30) < 200;
            if (sun) {
                px[0] = 255, px[1] = 220, px[2] = 60;
            } else if (y < 70) {
                px[0] = 90, px[1] = std::uint8_t(140 + y), px[2] = 230;
            } else {
                px[0] = std::uint8_t(40 + (x + seed * 7) % 60), px[1] = 150, px[2] = 50;
            }
        }
    p.aspect = 4000.0 / 3000.0;
    p.shot_time = shot_time;
    return p;
}

struct Stage {
    QWidget control;
    CglType scene{BenchSystem()};

    Stage(int width, int height) {
        control.resize(width, height);
        control.show();
        if (!QTest::qWaitForWindowExposed(&control)) return;
        if (scene.Init(&control) && !QTest::qWaitForWindowExposed(scene.Surface()))
            std::fprintf(stderr, "the scene was not shown\n");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.DrawFrame();
            scene.Surface()->RenderFinished();
        }
    }
    QImage Grab() { return scene.Surface()->Grab(); }
};

void BusyFrame(benchmark::State& state) {
    Stage stage(int(state.range(0)), int(state.range(1)));
    if (!stage.scene.IsReady()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    CglType& scene = stage.scene;
    scene.SetSources("D:/,E:/");
    scene.SetSceneActive(true);
    scene.SetLamp(3, 2);
    std::int64_t shot = 1'675'000'000;
    scene.AddPicture(Picture(0, shot));
    scene.AddPicture(Picture(1, shot += 4000));
    stage.Frames(40);

    std::vector<double> ms, cpu_ms;
    int frame = 0;
    for (auto _ : state) {
        // A new picture every 20 frames keeps the cards flying and the clock racing; a caption
        // every 30 keeps one on screen.
        if (frame % 20 == 0) scene.AddPicture(Picture(frame, shot += 3 * 3600 + 17));
        if (frame % 30 == 0) scene.ShowCaption("FINISHED");
        ++frame;
        const std::clock_t cpu_start = std::clock();
        const auto start = std::chrono::steady_clock::now();
        scene.DrawFrame();
        scene.Surface()->RenderFinished();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        cpu_ms.push_back(double(std::clock() - cpu_start) * 1000.0 / CLOCKS_PER_SEC);
    }
    // Wall time waits for the CPU on a loaded machine; CPU time is that of the whole process,
    // the renderer's threads included.
    auto percentile = [](std::vector<double>& v, size_t per_hundred) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, v.size() * per_hundred / 100)];
    };
    state.counters["median_ms"] = percentile(ms, 50);
    state.counters["p99_ms"] = percentile(ms, 99);
    state.counters["cpu_median_ms"] = percentile(cpu_ms, 50);
    state.counters["cpu_p99_ms"] = percentile(cpu_ms, 99);
    state.counters["median_of_period"] = percentile(ms, 50) / kPeriodMs;
    state.counters["cpu_median_of_period"] = percentile(cpu_ms, 50) / kPeriodMs;
}
// The client size of control 1048 in the main window (dialog 102) as built from `set`.
QSize SceneControlSize(const tavio::ResourceSet& set) {
    QDialog dialog;
    if (!tavio::PopulateDialog(dialog, set, 102)) return {};
    const QWidget* control = tavio::FindControl(&dialog, 1048);
    return control ? control->contentsRect().size() : QSize();
}

struct LayoutSizes {
    QSize normal, small;
};

LayoutSizes SceneSizes() {
    LayoutSizes sizes;
    sizes.normal = SceneControlSize(tavio::AppResources().module.Set());
    tavio::ResourceModule small;
    std::string error;
    if (small.LoadLibrary(tavio::GetProgramFolder() + std::string(tavio::kSmallLayoutLibrary),
                          &error))
        sizes.small = SceneControlSize(small.Set());
    else
        std::fprintf(stderr, "no small layout: %s\n", error.c_str());
    return sizes;
}

void RegisterBusyFrames(const LayoutSizes& sizes) {
    const auto add = [](const char* name, QSize size) {
        if (size.isEmpty()) return;
        benchmark::RegisterBenchmark(name, BusyFrame)
            ->Args({size.width(), size.height()})
            ->Iterations(600)
            ->Unit(benchmark::kMillisecond);
    };
    add("BusyFrame/normal_layout", sizes.normal);
    add("BusyFrame/small_layout", sizes.small);
    add("BusyFrame/twice_normal", sizes.normal * 2);
}

int WriteShots(const QString& dir, QSize size) {
    QDir().mkpath(dir);
    const int w = size.width(), h = size.height();
    {
        Stage idle(w, h);
        idle.scene.SetSources("D:/,E:/");
        idle.scene.SetLamp(4, 2);
        idle.Frames(90);
        idle.Grab().save(dir + "/scene_idle.png");
    }
    {
        Stage job(w, h);
        job.scene.SetSources("D:/,E:/");
        job.scene.SetSceneActive(true);
        job.scene.SetLamp(3, 2);
        job.Frames(30);
        job.scene.AddPicture(Picture(0, 1'675'000'000));
        job.Frames(12);
        job.scene.AddPicture(Picture(5, 1'675'090'000));
        job.Frames(40);
        job.Grab().save(dir + "/scene_job.png");
    }
    {
        Stage caption(w, h);
        caption.scene.SetSources("D:/,E:/");
        caption.Frames(60);
        caption.scene.ShowCaption("FINISHED");
        caption.Frames(9);
        caption.Grab().save(dir + "/scene_caption.png");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const LayoutSizes sizes = SceneSizes();
    std::fprintf(stderr, "control 1048: normal layout %dx%d, small layout %dx%d\n",
                 sizes.normal.width(), sizes.normal.height(), sizes.small.width(),
                 sizes.small.height());
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith("--shots=")) return WriteShots(arg.mid(8), sizes.normal);
    }
    RegisterBusyFrames(sizes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
