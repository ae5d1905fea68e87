#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavio {

// The imaging kit's EXIF decoder, asked when our own reader gives up. It finds the Exif APP1
// segment wherever it stands among the leading segments of a JPEG file (after JFIF, ICC
// profiles, comments ...) and decodes it with libexif.
struct FallbackExif {
    bool found = false;            // an Exif block was found and held a directory
    std::string dateTime;          // DateTimeOriginal, else DateTime; up to the first zero byte
                                   // and at most kDateTimeSize characters
    std::string ifd0DateTime;      // the first directory's DateTime, the same way
    std::int32_t orientation = 0;  // 0 when the tag is absent
    std::string cameraMake;        // at most kMakeSize characters
    std::string cameraModel;       // at most kModelSize characters

    // The sizes of the kit's text fields, without their closing zero byte.
    static constexpr std::size_t kDateTimeSize = 19;
    static constexpr std::size_t kMakeSize = 31;
    static constexpr std::size_t kModelSize = 39;
};

// Decodes the JPEG file at `path`; `found` stays false when the file cannot be read or holds
// no Exif block.
FallbackExif DecodeExifFallback(const std::string& path);

// The same over the leading bytes of a file held in memory.
FallbackExif DecodeExifFallback(const std::uint8_t* data, std::size_t size);

}  // namespace tavio
