// Benchmark of the main window during a copy job: the tick intervals of timers 101 (strip
// scroll) and 104 (3D frame) on the window's thread, and the job's throughput.
//
//   window_timing <settings file> [screenshot folder]
//
// The settings file names the sources and targets; HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR
// should be private (bench/run_window_bench.sh prepares all of it). Prints key=value lines.
// With a screenshot folder, the window is saved as during.png half-way through the job and as
// after.png once the strip's end picture has scrolled in.

#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "progress/progress_panel.h"
#include "resources/resource_library.h"
#include "ui/main_window.h"
#include "ui/window_timers.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window thread's own stack, written by itself when the watchdog signals it. The thread
// may be inside malloc then: backtrace() is called once beforehand (StallReporter), since its
// first call loads libgcc and allocates.
void WriteOwnStack(int) {
    void* frames[48];
    const int n = backtrace(frames, 48);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
}

std::string ReadProcFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Watches the window's thread while a job runs: when no tick came for `late` ms, it writes
// what the kernel says the thread waits in and the thread's stack to stderr, once per stall.
class StallReporter {
public:
    StallReporter(pid_t tid, pthread_t thread, std::chrono::milliseconds late)
        : tid_(tid), thread_(thread), late_(late) {
        void* warm[1];
        backtrace(warm, 1);
        std::signal(SIGUSR2, WriteOwnStack);
        watcher_ = std::thread([this] { Watch(); });
    }
    ~StallReporter() {
        stop_ = true;
        watcher_.join();
    }
    void Ticked() { last_.store(Clock::now().time_since_epoch().count()); }
    int Stalls() const { return stalls_; }

private:
    void Watch() {
        Ticked();
        bool reported = false;
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto since = Clock::now() - Clock::time_point(Clock::duration(last_.load()));
            if (since < late_) {
                reported = false;
                continue;
            }
            if (reported) continue;
            reported = true;
            ++stalls_;
            const std::string task = "/proc/self/task/" + std::to_string(tid_);
            std::fprintf(
                stderr, "stall: no tick for %lld ms; wchan=%s syscall=%s\nkernel stack:\n%s",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(since).count()),
                ReadProcFile(task + "/wchan").c_str(), ReadProcFile(task + "/syscall").c_str(),
                ReadProcFile(task + "/stack").c_str());
            pthread_kill(thread_, SIGUSR2);
        }
    }

    pid_t tid_;
    pthread_t thread_;
    std::chrono::milliseconds late_;
    std::atomic<Clock::rep> last_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> stalls_{0};
    std::thread watcher_;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: window_timing <settings file> [screenshot folder]\n");
        return 2;
    }
    const QString shots = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    QApplication app(argc, argv);
    std::atomic<bool> cancel{false};
    tavio::MainWindowStart start{tavio::AppResources().module.Set(), argv[1], {}, &cancel};
    tavio::CTavioDlg window(start);
    if (!window.Valid()) {
        std::fprintf(stderr, "no main window: %s\n", window.ConstructionError().c_str());
        return 1;
    }
    int messages = 0;
    window.SetMessageBox([&](const QString&, tavio::MessageIcon) { ++messages; });
    window.OnInitDialog();
    window.show();
    {
        // The window shows itself and draws its first frames before the job starts, as before
        // anybody could click Execute: the first frames compile the renderer's shaders.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
    }

    std::map<int, std::vector<Clock::time_point>> ticks;
    bool measuring = false;
    StallReporter stalls(static_cast<pid_t>(syscall(SYS_gettid)), pthread_self(),
                         std::chrono::milliseconds(100));
    window.Timers()->SetTickProbe([&](int id) {
        if (measuring && (id == 101 || id == 104)) ticks[id].push_back(Clock::now());
        stalls.Ticked();
    });
    // The window's thread waits in its event loop, as in the program: the ticks meet only the
    // work of the window itself.
    QEventLoop loop;
    QObject::connect(&window, &tavio::CTavioDlg::jobEnded, &loop, &QEventLoop::quit);
    QTimer halfWay;
    if (!shots.isEmpty()) {
        QObject::connect(&halfWay, &QTimer::timeout, [&] {
            if (window.Panel() && window.Panel()->Gauge().shown >= 50) {
                window.Snapshot().save(shots + "/during.png");
                halfWay.stop();
            }
        });
        halfWay.start(100);
    }

    QElapsedTimer clock;
    clock.start();
    measuring = true;
    window.OnExecute();
    loop.exec();
    const double seconds = clock.elapsed() / 1000.0;
    measuring = false;
    if (!shots.isEmpty()) {
        QTimer::singleShot(2500, &loop, &QEventLoop::quit);  // the end picture scrolls in
        loop.exec();
        window.Snapshot().save(shots + "/after.png");
    }

    const tavio::JobSettings& s = window.Settings();
    std::printf("job_seconds=%.3f\n", seconds);
    std::printf("messages=%d\n", messages);
    std::printf("stalls=%d\n", stalls.Stalls());
    for (const auto& [id, stamps] : ticks) {
        std::vector<double> gaps;
        for (size_t i = 1; i < stamps.size(); ++i)
            gaps.push_back(
                std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count());
        const int period = id == 101 ? s.m_picbar_time : s.m_gl_time;
        std::printf(
            "timer%d_period=%d\ntimer%d_ticks=%zu\ntimer%d_median=%.2f\ntimer%d_p99=%.2f\n"
            "timer%d_max=%.2f\n",
            id, period, id, stamps.size(), id, Percentile(gaps, 0.5), id, Percentile(gaps, 0.99),
            id, Percentile(gaps, 1.0));
    }
    return 0;
}
