// Cost of card detection, which runs on every tick of the detection timer (1.5 s by default)
// for the program's whole life.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/drive_letters.h"
#include "platform/system_root.h"
#include "sources/card_list.h"
#include "sources/zuv_drive.h"

namespace {

namespace fs = std::filesystem;

// A system root with a fixed root disk, a few virtual mounts and n USB readers holding cards.
class FakeRoot {
public:
    explicit FakeRoot(int readers) {
        std::random_device rd;
        m_root = fs::temp_directory_path() / ("tavio-bench-" + std::to_string(rd()));
        fs::create_directories(m_root / "proc/self");
        std::string mountinfo =
            "1 0 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
            "2 1 0:22 / /proc rw,nosuid shared:5 - proc proc rw\n"
            "3 1 0:23 / /sys rw,nosuid shared:6 - sysfs sysfs rw\n"
            "4 1 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw\n"
            "5 1 0:25 / /run rw,nosuid shared:8 - tmpfs tmpfs rw\n"
            "6 1 8:1 / /boot/efi rw,relatime shared:9 - vfat /dev/sda1 rw\n";
        AddDisk("sda", "sda2", 8, 2, false);
        AddDisk("sda", "sda1", 8, 1, false);
        for (int i = 0; i < readers; ++i) {
            const std::string disk = std::string("sd") + static_cast<char>('b' + i);
            const unsigned minor = 16 * (i + 1) + 1;
            AddDisk(disk, disk + "1", 8, minor, true);
            const fs::path mp = m_root / "media" / ("CARD " + std::to_string(i));
            fs::create_directories(mp / "DCIM");
            std::string escaped = mp.string();
            escaped.replace(escaped.find(' '), 1, "\\040");
            mountinfo += std::to_string(100 + i) + " 1 8:" + std::to_string(minor) + " / " +
                         escaped + " rw,nosuid,nodev,relatime shared:50 - vfat /dev/" + disk +
                         "1 rw,fmask=0022\n";
        }
        std::ofstream(m_root / "proc/self/mountinfo") << mountinfo;
        tavio::SetSystemRoot(m_root.string());
        tavio::ResetDriveLetters();
    }
    ~FakeRoot() {
        tavio::SetSystemRoot("");
        tavio::ResetDriveLetters();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

private:
    void AddDisk(const std::string& disk, const std::string& part, unsigned major, unsigned minor,
                 bool removable) {
        const fs::path d = m_root / "sys/devices/pci0000:00/usb1/block" / disk;
        fs::create_directories(d / part);
        fs::create_directories(d / "device");
        std::ofstream(d / "removable") << (removable ? "1\n" : "0\n");
        std::ofstream(d / "device/type") << "0\n";
        std::ofstream(d / part / "partition") << "1\n";
        const fs::path link =
            m_root / "sys/dev/block" / (std::to_string(major) + ":" + std::to_string(minor));
        fs::create_directories(link.parent_path());
        std::error_code ec;
        fs::create_symlink(fs::relative(d / part, link.parent_path()), link, ec);
    }
    fs::path m_root;
};

void BM_RefreshCardList_FourCards(benchmark::State& state) {
    FakeRoot root(4);
    std::string carddir;
    for (auto _ : state) {
        tavio::RefreshCardList(carddir, false);
        benchmark::DoNotOptimize(carddir);
    }
    if (std::count(carddir.begin(), carddir.end(), ',') != 3) state.SkipWithError("not 4 cards");
}
BENCHMARK(BM_RefreshCardList_FourCards)->Unit(benchmark::kMicrosecond);

void BM_RefreshAndNewCardTest_FourCards(benchmark::State& state) {
    FakeRoot root(4);
    std::string carddir, last;
    for (auto _ : state) {
        tavio::RefreshCardList(carddir, false);
        benchmark::DoNotOptimize(tavio::IsNewCardPresent(carddir, last));
    }
}
BENCHMARK(BM_RefreshAndNewCardTest_FourCards)->Unit(benchmark::kMicrosecond);

void BM_DriveLetterOf_FourCards(benchmark::State& state) {
    FakeRoot root(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(tavio::DriveLetterOf("/home/u/Pictures/2024/IMG_0001.JPG"));
}
BENCHMARK(BM_DriveLetterOf_FourCards)->Unit(benchmark::kMicrosecond);

// This machine's own mount table and sysfs.
void BM_RefreshCardList_ThisMachine(benchmark::State& state) {
    std::string carddir;
    for (auto _ : state) {
        tavio::RefreshCardList(carddir, false);
        benchmark::DoNotOptimize(carddir);
    }
}
BENCHMARK(BM_RefreshCardList_ThisMachine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
