// libFuzzer target: ReadShootingInfo, the whole of it, over a hostile file of any kind: Tavio's
// own readers and the library fall-backs behind them (libexif, and libexiv2 for a RAW or HEIC
// without a date of its own, uninstrumented: run with -timeout and -rss_limit_mb to catch
// hangs and memory blow-ups). The first byte picks the extension; the rest is the file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "naming/shooting_info.h"

// One extension of every reader, in this order (extension_seeds.py knows it).
static const char* const kExtensions[] = {".JPG", ".CR2", ".NEF", ".ORF",  ".RW2",  ".DNG",
                                          ".MRW", ".RAF", ".CRW", ".HEIC", ".AVIF", ".CR3",
                                          ".MOV", ".MP4", ".AVI", ".MTS"};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    constexpr std::size_t kCount = sizeof kExtensions / sizeof *kExtensions;
    static const std::string base = "/dev/shm/tavio-shooting-fuzz-" + std::to_string(getpid());
    const std::string path = base + kExtensions[data[0] % kCount];
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    const tavio::ShootingInfo info = tavio::ReadShootingInfo(path);
    std::remove(path.c_str());
    if (info.hasTime && !info.read) __builtin_trap();
    if (info.maker.size() > std::max<std::size_t>(size, 6)) __builtin_trap();
    return 0;
}
