#pragma once

#include <cstdint>
#include <string>

namespace tavio {

// The settings a thumbnail is made from, named by their keys in the settings file.
struct ThumbnailSettings {
    int thumbwidth = 128;        // width for methods 0 and 2
    int thumbheight = 128;       // height for methods 1 and 2
    int thumb_method = 0;        // 0 same width, 1 same height, 2 fit into width x height
    std::uint32_t thumbpad = 0;  // padding colour of method 2, 0x00BBGGRR
    int m_thumb_jpeg_q = 90;     // JPEG quality
};

// The thumbnail size for a picture of w x h: methods 0 and 1 scale to the width or height
// (enlarging small pictures), method 2 is the canvas, any other method keeps the size. Sizes
// below one pixel become one pixel.
void ThumbnailSize(const ThumbnailSettings& settings, int w, int h, int* out_w, int* out_h);

// Writes a sharpened JPEG thumbnail of the picture at `source` to `thumb_path`, replacing any
// file there. True only when the thumbnail was saved; when the source does not load as a
// picture, or the thumbnail could not be made or written, nothing is written and false is
// answered (`error`, when given, says why).
bool MakeThumbnail(const std::string& source, const std::string& thumb_path,
                   const ThumbnailSettings& settings, std::string* error = nullptr);

}  // namespace tavio
