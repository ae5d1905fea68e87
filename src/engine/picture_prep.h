#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/job_observer.h"
#include "engine/thumbnail.h"

namespace tavio {

class Picture;

// What a job shows and writes of each copied JPEG besides the copy itself.
struct PictureNeeds {
    bool strip = false;    // the strip's picture
    int strip_width = 64;  // the strip's client width
    bool bilinear = true;  // m_bilinear == 1: the strip picture is resampled and sharpened
    bool scene = false;    // the scene's 128 x 128 flying picture
    bool thumbnail = false;
    ThumbnailSettings thumb;

    bool Any() const { return strip || scene || thumbnail; }
};

// The pictures of one JPEG, computed from one decode, as the copy loop hands them on.
struct PreparedPictures {
    bool read = false;    // the file's bytes were read (false: `error` says why)
    bool loaded = false;  // they decoded as a picture (false: `error` says why)
    std::string error;
    int turn = 0;  // the quarter turn applied: 1 clockwise, -1 counter-clockwise
    RgbPicture strip;
    int strip_height = 0;
    bool has_scene = false;
    RgbPicture scene;
    double scene_aspect = 1.0;
    // The thumbnail's JPEG bytes; empty with `thumbnail_error` saying why when it was wanted
    // and could not be made.
    std::vector<std::uint8_t> thumbnail;
    std::string thumbnail_error;
};

// A copy owned by the receiver, grey widened to RGB.
RgbPicture ToRgb(const Picture& picture);

// Decodes a JPEG held in memory once, at the smallest scale that serves every need, turns it by
// `turn` quarter turns, and makes from it what `needs` asks for: the strip picture (as from a
// 1/8-scale decode, resampled to the strip width and sharpened), the scene's picture (from the
// strip picture when there is one, as the job has always made it) and the thumbnail's bytes.
PreparedPictures PreparePictures(const std::uint8_t* data, std::size_t size,
                                 const PictureNeeds& needs, int turn);

// The same from the picture a RAW or HEIF file carries (LoadEmbeddedPreview), never turned:
// `loaded` false with `error` saying why when it has none that is cheap to get.
PreparedPictures PreparePreviewPictures(const std::string& path, const PictureNeeds& needs);

// The same from a file, read whole into `buffer`, whose room is kept for the next file.
PreparedPictures PreparePicturesFromFile(const std::string& path, const PictureNeeds& needs,
                                         int turn, std::vector<std::uint8_t>& buffer);

}  // namespace tavio
