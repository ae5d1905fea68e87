// Feeds arbitrary bytes to the JPEG header and trailer parsers and the decoder: none may crash,
// read out of bounds or end the process.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/jpeg_structure.h"
#include "imaging/jpeg_trailer.h"
#include "imaging/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavio::JpegLayout layout = tavio::ParseJpegLayout(data, size);
    std::size_t offset;
    bool big;
    int value;
    tavio::FindExifOrientation(data, size, &offset, &big, &value);
    std::vector<std::uint8_t> payload(data, data + size);
    tavio::SetExifOrientation(payload, 1);
    // The bytes as their own first picture and as a turned one (a multi-picture index in both).
    if (const auto end = tavio::JpegPictureEnd(data, size)) {
        std::vector<std::uint8_t> picture(data, data + *end);
        tavio::CarryTrailer(data, size, *end, picture, nullptr);
        std::vector<std::uint8_t> shorter(data, data + *end / 2);
        tavio::CarryTrailer(data, size, *end, shorter, nullptr);
    }

    // Huge declared sizes decode at 1/8 only, to keep runs fast.
    const bool small =
        layout.valid && static_cast<long long>(layout.width) * layout.height <= 1 << 20;
    tavio::Picture picture;
    if (picture.LoadFromMemory(data, size,
                               small ? tavio::Picture::kFullScale : tavio::Picture::kEighthScale,
                               /*keep_metadata=*/true)) {
        picture.IncreaseBpp(24);
        picture.Resample(17, 9);
        picture.RotateRight();
        tavio::jpeg::EncodedJpeg out;
        picture.Encode(&out);
    }
    return 0;
}
