// libFuzzer target: the TIFF walk over a hostile TIFF file, its first bytes in memory and the
// rest read where its directories point.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "naming/byte_source.h"
#include "naming/exif_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavio::MemoryByteSource file(data, size);
    // The first bytes held: as few as the header, so that most reads go to the file.
    const std::size_t head = std::min<std::size_t>(size, 64);
    tavio::ExifInfo info;
    const bool ok = info.ParseTiffFile(file, data, head);
    if (ok != (info.status == 0)) __builtin_trap();
    if (info.maker.find('\0') != std::string::npos) __builtin_trap();
    if (info.model.find('\0') != std::string::npos) __builtin_trap();
    if (ok && info.hasTime && info.time < 0) __builtin_trap();
    return 0;
}
