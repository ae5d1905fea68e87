// libFuzzer target: our own Exif reader over the leading bytes of a hostile file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "naming/exif_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavio::ExifInfo info;
    const bool ok = info.ParseApp1(data, size);
    // The answer and the status agree, and no text carries a zero byte into a file name.
    if (ok != (info.status == 0)) __builtin_trap();
    if (info.maker.find('\0') != std::string::npos) __builtin_trap();
    if (info.model.find('\0') != std::string::npos) __builtin_trap();
    if (ok && info.time < 0) __builtin_trap();
    return 0;
}
