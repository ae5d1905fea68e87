#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/jpeg_codec.h"
#include "imaging/pixel_buffer.h"
#include "platform/disk.h"

namespace tavio {

struct RgbColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// A 0x00BBGGRR colour value (red in the low byte), as settings store colours.
inline RgbColor ColorFromRef(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

// One APPn or COM segment of a JPEG file (payload without marker and length).
struct JpegMarker {
    int code = 0;  // 0xE1 for APP1 and so on
    std::vector<std::uint8_t> data;
};

// A picture in memory: 8-bit grey or 24-bit RGB, rows top-down without padding. Loading anything
// that is not a sound JPEG gives an invalid picture; no operation throws or ends the process.
class Picture {
public:
    // Scale denominators the JPEG decoder can apply while decoding.
    static constexpr int kFullScale = 1;
    static constexpr int kEighthScale = 8;

    Picture() = default;
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;

    // Loads a file, its format detected from the content (JPEG). `scale_denom` 1, 2, 4 or 8
    // decodes at that fraction of the size (dimensions rounded up). With `keep_metadata` the
    // file's APP1 (Exif, XMP), APP2 and COM segments are kept and written again by Save.
    bool Load(const std::string& path, int scale_denom = kFullScale, bool keep_metadata = false);
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size, int scale_denom = kFullScale,
                        bool keep_metadata = false);

    // Loads at the smallest decoder scale whose size still covers what `need` asks for, given the
    // full size: need(full_width, full_height) answers the minimum width and height wanted.
    using SizeNeed =
        std::function<void(int full_width, int full_height, int* min_width, int* min_height)>;
    bool LoadCovering(const std::string& path, const SizeNeed& need);
    bool LoadCoveringFromMemory(const std::uint8_t* data, std::size_t size, const SizeNeed& need);

    // A blank picture of `bpp` 8 or 24 bits filled with `fill`.
    bool Create(int width, int height, int bpp, RgbColor fill = {});
    void Clear();

    bool IsValid() const { return m_channels != 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Bits per pixel: 8 for grey pictures, 24 for colour; 0 when invalid.
    int GetBpp() const { return m_channels * 8; }
    // Full size of the file the picture was loaded from, before any decoder scaling.
    int GetSourceWidth() const { return m_source_width; }
    int GetSourceHeight() const { return m_source_height; }
    const std::string& GetLastError() const { return m_error; }

    // Raises the colour depth; only 24 is supported (grey becomes RGB). True when 24 bits now.
    bool IncreaseBpp(int bpp);
    // Bilinear resampling to exactly width x height, larger or smaller. Large reductions
    // average whole blocks first so that the result does not alias.
    bool Resample(int width, int height);
    // Shrinks (never enlarges) to fit inside width x height keeping proportions, then centres
    // the result on a width x height canvas of `canvas` colour.
    bool Thumbnail(int width, int height, RgbColor canvas);
    // Sharpens: adds `amount` times the difference from a Gaussian blur of `radius` pixels
    // wherever that difference reaches `threshold`.
    bool UnsharpMask(float radius, float amount, int threshold);
    // Quarter turns in place: right is clockwise.
    bool RotateRight();
    bool RotateLeft();

    void SetJpegQuality(int quality) {
        m_quality = quality < 0 ? 0 : quality > 100 ? 100 : quality;
    }
    int GetJpegQuality() const { return m_quality; }
    void SetJpegSubsampling(jpeg::Subsampling s) { m_subsampling = s; }
    void SetJpegProgressive(bool on) { m_progressive = on; }
    // Encodes as JPEG and writes it to `path`, replacing any file there as one step (a failed
    // save leaves the old file whole). `durable` flushes it to disk, through `disk`, before
    // answering.
    bool Save(const std::string& path, bool durable = false, Disk& disk = SystemDisk());
    bool Encode(jpeg::EncodedJpeg* out);

    // Colour at (x, y) counted from the bottom row, as the 3D scene expects; black outside.
    RgbColor GetPixelColor(int x, int y) const;
    // Row y counted from the top: width * GetBpp() / 8 bytes.
    const std::uint8_t* Row(int y) const { return m_pixels.data() + Stride() * y; }
    std::uint8_t* MutableRow(int y) { return m_pixels.data() + Stride() * y; }
    std::size_t Stride() const { return static_cast<std::size_t>(m_width) * m_channels; }

    const std::vector<JpegMarker>& GetMarkers() const { return m_markers; }
    std::vector<JpegMarker>& MutableMarkers() { return m_markers; }

private:
    class Sink;
    bool QuarterTurn(bool clockwise);
    bool Decode(const std::uint8_t* data, std::size_t size, int scale_denom, bool keep_metadata,
                const SizeNeed* need);
    bool LoadFile(const std::string& path, int scale_denom, bool keep_metadata,
                  const SizeNeed* need);

    PixelBuffer m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
    int m_source_width = 0;
    int m_source_height = 0;
    int m_quality = 90;
    jpeg::Subsampling m_subsampling = jpeg::Subsampling::k420;
    bool m_progressive = false;
    std::vector<JpegMarker> m_markers;
    std::string m_error;
};

}  // namespace tavio
