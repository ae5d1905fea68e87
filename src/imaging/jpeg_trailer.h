#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavio {

// Where the first picture of a JPEG file ends: the offset just past its end-of-image marker,
// found by walking its segments and scans. What follows belongs to the file too: the video of
// a phone's motion photo, the further pictures of a multi-picture (MPF) file. Nothing when
// the bytes are no JPEG or its end marker is missing.
std::optional<std::size_t> JpegPictureEnd(const std::uint8_t* data, std::size_t size);

// Makes `picture`, a new coding of the first picture of `original` (turned, re-encoded, SOI to
// EOI, its segments copied from the original), into the whole new file: the bytes that follow
// the original's picture from `original_end` on are appended as they are, and the offsets and
// sizes of an MPF index, which count from its own header, are moved with them. False, with
// `picture` unchanged and `error` saying why, when the index cannot be made to hold: an entry
// that points into the first picture or past the file, an index the new picture lost, or one
// that cannot be read.
bool CarryTrailer(const std::uint8_t* original, std::size_t original_size, std::size_t original_end,
                  std::vector<std::uint8_t>& picture, std::string* error);

// The MPF part of CarryTrailer, in place: the index of `picture` (`picture_size` bytes) is made
// to point at the original's further pictures as they will follow it. False, with nothing
// changed, where CarryTrailer refuses.
bool MoveMpfIndex(const std::uint8_t* original, std::size_t original_size, std::size_t original_end,
                  std::uint8_t* picture, std::size_t picture_size, std::string* error);

}  // namespace tavio
