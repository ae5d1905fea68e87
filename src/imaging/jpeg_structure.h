#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavio {

// What the leading segments of a JPEG file say, read without decoding it.
struct JpegLayout {
    bool valid = false;  // SOI and a frame header were found
    int width = 0;
    int height = 0;
    int components = 0;
    int mcu_width = 8;  // 8 x the largest horizontal sampling factor
    int mcu_height = 8;
    bool progressive = false;
    // The Exif orientation entry of IFD0: where its value sits in the file, and the value.
    bool has_orientation = false;
    std::uint64_t orientation_offset = 0;
    bool orientation_big_endian = false;
    int orientation = 0;
};

// Reads the segments before the first scan from bytes in memory (the head of a file is enough:
// everything up to the start of scan). Every length is checked before it is used.
JpegLayout ParseJpegLayout(const std::uint8_t* data, std::size_t size);
// Reads the head of a file and parses it.
JpegLayout ReadJpegLayout(const std::string& path);

// Whether a lossless quarter turn can move every block: turning clockwise moves the bottom edge
// to the left, so the height must fill whole blocks; counter-clockwise, the width.
bool CanTurnLosslessly(const JpegLayout& layout, bool clockwise);

// Finds the IFD0 orientation entry in an Exif APP1 payload ("Exif\0\0" + TIFF). Answers the
// offset of its 2-byte value inside the payload, or false.
bool FindExifOrientation(const std::uint8_t* payload, std::size_t size, std::size_t* value_offset,
                         bool* big_endian, int* value);
// Rewrites the orientation value of an Exif APP1 payload in place.
bool SetExifOrientation(std::vector<std::uint8_t>& payload, int value);
// Rewrites the orientation value of a JPEG file in place (two bytes; nothing else moves).
bool WriteFileExifOrientation(const std::string& path, int value, std::string* error);

}  // namespace tavio
