#pragma once

// The libjpeg layer under Picture. Each libjpeg call sits in a small function that holds a
// setjmp point and no C++ object with a destructor, so an error jumps back without skipping
// any cleanup and never ends the process.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavio::jpeg {

// Receives what a decode produces. Called from inside the decoder: must not throw.
class DecodeSink {
public:
    virtual ~DecodeSink() = default;
    // Called once the frame header is read; answers the scale denominator (1, 2, 4 or 8).
    virtual int ChooseScale(int full_width, int full_height) noexcept = 0;
    // Answers a buffer of height rows of width * channels bytes, or nullptr to give up.
    virtual std::uint8_t* Acquire(int width, int height, int channels) noexcept = 0;
    // An APPn or COM segment, only when markers were asked for.
    virtual void OnMarker(int code, const std::uint8_t* data, unsigned size) noexcept = 0;
};

struct DecodeOptions {
    bool keep_markers = false;  // hand APP1, APP2 and COM segments to the sink
};

struct DecodeInfo {
    int full_width = 0;
    int full_height = 0;
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 RGB (CMYK and YCCK are converted)
    bool progressive = false;
};

// No camera writes a larger picture: the largest sensors give about 150 megapixels and the
// high-resolution modes that compose several exposures in the camera about 190. A file that
// declares more is refused before it is decoded.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;  // 268 megapixels

// What every decode of the process may hold at once in whole-image coefficient buffers
// (progressive files need one, 3 bytes a pixel at 4:2:0 and 6 at 4:4:4, even for a scaled
// decode): a decode that needs more alone is refused, others wait for their turn.
inline constexpr std::uint64_t kWholeImageMemory = std::uint64_t{192} << 20;

// Decodes a JPEG held in memory into the sink's buffer (top-down rows, RGB or grey).
// A truncated stream is an error, not a picture with a grey bottom. A file declaring more than
// kMaxPixels, or whose coefficients need more than kWholeImageMemory, is refused unread.
bool Decode(const std::uint8_t* data, std::size_t size, const DecodeOptions& options,
            DecodeSink* sink, DecodeInfo* info, std::string* error);

struct MarkerRef {
    int code;
    const std::uint8_t* data;
    unsigned size;
};

enum class Subsampling { k444, k422, k420 };

struct EncodeRequest {
    const std::uint8_t* pixels = nullptr;  // top-down rows
    int width = 0;
    int height = 0;
    int channels = 3;  // 1 or 3
    int quality = 90;
    Subsampling subsampling = Subsampling::k420;
    bool progressive = false;
    const MarkerRef* markers = nullptr;  // written after SOI, in order
    std::size_t marker_count = 0;
};

// A malloc'd block that libjpeg's memory destination produced.
struct EncodedJpeg {
    std::uint8_t* data = nullptr;
    unsigned long size = 0;
    EncodedJpeg() = default;
    EncodedJpeg(const EncodedJpeg&) = delete;
    EncodedJpeg& operator=(const EncodedJpeg&) = delete;
    ~EncodedJpeg();
};

bool Encode(const EncodeRequest& request, EncodedJpeg* out, std::string* error);

}  // namespace tavio::jpeg
