// libFuzzer target: the walk over a hostile JPEG file's segments for the dates beyond its EXIF
// ones (an Exif block behind others, a trail camera's maker note, XMP, FLIR, CIFF,
// PictureInfo).
#include <cstddef>
#include <cstdint>

#include "naming/byte_source.h"
#include "naming/jpeg_dates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavio::MemoryByteSource file(data, size);
    const auto time = tavio::ReadJpegOtherDate(file);
    // Dates are brought into the EXIF ranges: never before 1971.
    if (time && (time->clock.year < 1971 || time->clock.month < 1 || time->clock.month > 12)) {
        __builtin_trap();
    }
    return 0;
}
