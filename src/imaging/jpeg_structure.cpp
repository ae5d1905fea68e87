#include "imaging/jpeg_structure.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/input_file.h"
#include "platform/replace_file.h"

namespace tavio {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;

std::uint16_t Get16(const std::uint8_t* p, bool big) {
    return big ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
               : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

std::uint32_t Get32(const std::uint8_t* p, bool big) {
    return big ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
                  p[3])
               : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 |
                  p[0]);
}

bool IsFrameMarker(int m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

bool FindExifOrientation(const std::uint8_t* payload, std::size_t size, std::size_t* value_offset,
                         bool* big_endian, int* value) {
    if (size < 6 + 8 || std::memcmp(payload, "Exif\0\0", 6) != 0) return false;
    const std::uint8_t* tiff = payload + 6;
    const std::size_t tsize = size - 6;
    bool big;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        big = true;
    } else if (tiff[0] == 'I' && tiff[1] == 'I') {
        big = false;
    } else {
        return false;
    }
    if (Get16(tiff + 2, big) != 42) return false;
    std::uint32_t ifd = Get32(tiff + 4, big);
    if (ifd > tsize || tsize - ifd < 2) return false;
    std::uint16_t count = Get16(tiff + ifd, big);
    if ((tsize - ifd - 2) / 12 < count) return false;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = tiff + ifd + 2 + std::size_t{12} * i;
        if (Get16(entry, big) != kOrientationTag) continue;
        if (Get16(entry + 2, big) != kTypeShort || Get32(entry + 4, big) < 1) return false;
        *value_offset = 6 + ifd + 2 + std::size_t{12} * i + 8;
        *big_endian = big;
        *value = Get16(entry + 8, big);
        return true;
    }
    return false;
}

bool SetExifOrientation(std::vector<std::uint8_t>& payload, int value) {
    std::size_t offset;
    bool big;
    int old;
    if (!FindExifOrientation(payload.data(), payload.size(), &offset, &big, &old)) return false;
    payload[offset] = static_cast<std::uint8_t>(big ? value >> 8 : value & 0xFF);
    payload[offset + 1] = static_cast<std::uint8_t>(big ? value & 0xFF : value >> 8);
    return true;
}

JpegLayout ParseJpegLayout(const std::uint8_t* data, std::size_t size) {
    JpegLayout layout;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return layout;
    std::size_t pos = 2;
    bool frame = false;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF) return layout;  // not a marker where one must be
        int marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // stand-alone markers
            pos += 2;
            continue;
        }
        if (marker == 0xD9) break;
        std::size_t length = std::size_t{data[pos + 2]} << 8 | data[pos + 3];
        if (length < 2 || length > size - pos - 2) break;
        const std::uint8_t* body = data + pos + 4;
        const std::size_t body_size = length - 2;
        if (marker == 0xDA) break;  // the scan starts: the header is complete
        if (IsFrameMarker(marker) && !frame && body_size >= 6) {
            frame = true;
            layout.height = body[1] << 8 | body[2];
            layout.width = body[3] << 8 | body[4];
            layout.components = body[5];
            layout.progressive =
                marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            int max_h = 1, max_v = 1;
            if (body_size >= 6 + std::size_t{3} * layout.components) {
                for (int c = 0; c < layout.components; ++c) {
                    int hv = body[6 + 3 * c + 1];
                    max_h = std::max(max_h, hv >> 4);
                    max_v = std::max(max_v, hv & 0x0F);
                }
            }
            // A single-component picture is coded in 8 x 8 blocks whatever its factors say.
            if (layout.components == 1) max_h = max_v = 1;
            layout.mcu_width = 8 * max_h;
            layout.mcu_height = 8 * max_v;
        } else if (marker == 0xE1 && !layout.has_orientation) {
            std::size_t offset;
            bool big;
            int value;
            if (FindExifOrientation(body, body_size, &offset, &big, &value)) {
                layout.has_orientation = true;
                layout.orientation_offset = pos + 4 + offset;
                layout.orientation_big_endian = big;
                layout.orientation = value;
            }
        }
        pos += 2 + length;
    }
    layout.valid = frame && layout.width > 0 && layout.height > 0 && layout.components > 0;
    return layout;
}

JpegLayout ReadJpegLayout(const std::string& path) {
    InputFile file;
    if (!file.Open(path)) return {};
    // Metadata segments are at most 64 KiB each; a few of them precede the frame header.
    std::vector<std::uint8_t> head(std::size_t{1} << 20);
    const std::int64_t n = file.Read(head.data(), head.size());
    if (n < 0) return {};
    return ParseJpegLayout(head.data(), static_cast<std::size_t>(n));
}

bool CanTurnLosslessly(const JpegLayout& layout, bool clockwise) {
    if (!layout.valid) return false;
    return clockwise ? layout.height % layout.mcu_height == 0
                     : layout.width % layout.mcu_width == 0;
}

bool WriteFileExifOrientation(const std::string& path, int value, std::string* error) {
    JpegLayout layout = ReadJpegLayout(path);
    if (!layout.has_orientation) {
        if (error) *error = "no Exif orientation in " + path;
        return false;
    }
    if (layout.orientation == value) return true;
    std::uint8_t bytes[2];
    bytes[0] = static_cast<std::uint8_t>(layout.orientation_big_endian ? value >> 8 : value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(layout.orientation_big_endian ? value & 0xFF : value >> 8);
    return PatchFileBytes(path, layout.orientation_offset, bytes, 2, error);
}

}  // namespace tavio
