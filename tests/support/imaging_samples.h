#pragma once

// Small generated JPEGs and folders for the imaging, thumbnail and rotation tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/picture.h"
#include "support/files.h"

namespace tavio::test {

// A picture whose four quadrants differ (red top left, green top right, blue bottom left,
// white bottom right) over a gentle gradient, so turns and flips can be told apart.
Picture QuadrantPicture(int width, int height, int bpp = 24);

// An Exif APP1 payload with IFD0 Orientation (left out when 0), DateTime and an Exif IFD with
// DateTimeOriginal; big-endian ("MM") or little-endian ("II").
std::vector<std::uint8_t> ExifPayload(int orientation, const std::string& date, bool big_endian);

struct SampleJpeg {
    int width = 64;
    int height = 48;
    int bpp = 24;
    jpeg::Subsampling subsampling = jpeg::Subsampling::k420;
    int orientation = 0;  // 0: no Orientation entry
    bool exif = true;
    std::string date = "2024:05:06 07:08:09";
    int quality = 90;
    bool progressive = false;
};

// Writes a generated JPEG; fails the test when it cannot.
void WriteSampleJpeg(const std::string& path, const SampleJpeg& sample);

// Writes an Adobe-style (inverted) CMYK JPEG of one colour, given as RGB.
void WriteCmykJpeg(const std::string& path, int width, int height, RgbColor color);

// The payload of the first APP1 segment that starts with "Exif", empty when none.
std::vector<std::uint8_t> ExifSegmentOf(const std::string& path);
// The first value of the first quantisation table (16 at quality 50, smaller above).
int FirstQuantValue(const std::string& path);

// Largest difference of any channel between two pictures of the same size, 256 if sizes differ.
int MaxPixelDifference(const Picture& a, const Picture& b);

// Whether `after` holds exactly the DCT coefficients of `before` turned a quarter turn
// (dequantised, so transposed quantisation tables compare equal): the proof of a lossless turn.
bool CoefficientsAreTurned(const std::vector<std::uint8_t>& before,
                           const std::vector<std::uint8_t>& after, bool clockwise,
                           std::string* why);

// A multi-picture file as cameras write it: `primary` (a JPEG file) with an APP2 "MPF" index
// after its leading APP0 and APP1 segments, then each of `further` in order. The index's first
// entry gives the first picture's size at offset 0, each further entry the place and size of its
// picture, counted from the index's header.
struct MpfFile {
    std::vector<std::uint8_t> bytes;
    std::size_t picture_end = 0;  // where the first picture ends
};
MpfFile MakeMpfFile(const std::vector<std::uint8_t>& primary,
                    const std::vector<std::vector<std::uint8_t>>& further, bool big_endian);

// The entries of the first MPF index in `file`: (size, offset) of each, and the file offset of
// the index's header, found by its "MPF" mark and the layout MakeMpfFile writes.
struct MpfEntries {
    std::size_t header = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
};
MpfEntries ReadMpfEntries(const std::vector<std::uint8_t>& file, bool big_endian, int count);

// The folder of camera fixtures, empty when absent.
std::string CameraFixturesDir();

}  // namespace tavio::test
