// libFuzzer target: the libexif fallback decoder over the leading bytes of a hostile file.
#include <cstddef>
#include <cstdint>

#include "imaging/exif_fallback.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tavio::FallbackExif kit = tavio::DecodeExifFallback(data, size);
    if (kit.dateTime.size() > tavio::FallbackExif::kDateTimeSize) __builtin_trap();
    if (kit.cameraMake.size() > tavio::FallbackExif::kMakeSize) __builtin_trap();
    if (kit.cameraModel.size() > tavio::FallbackExif::kModelSize) __builtin_trap();
    return 0;
}
