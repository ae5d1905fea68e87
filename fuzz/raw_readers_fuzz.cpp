// libFuzzer target: the readers of Minolta's MRW (the TIFF block inside its blocks) and
// Fujifilm's RAF (the JPEG picture at the offset of its header) over a hostile file. The first
// byte picks the extension; the rest is the file, written to a scratch file as they read files
// by name.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "naming/shooting_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const kExtensions[] = {".MRW", ".RAF"};
    static const std::string base = "/dev/shm/tavio-raw-fuzz-" + std::to_string(getpid());
    const std::string path = base + kExtensions[data[0] % 2];
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    const tavio::ShootingInfo info = tavio::ReadShootingInfo(path);
    std::remove(path.c_str());
    if (info.hasTime && !info.read) __builtin_trap();
    if (info.maker.size() > std::max<std::size_t>(size, 6) ||
        info.model.size() > std::max<std::size_t>(size, 6))
        __builtin_trap();
    return 0;
}
