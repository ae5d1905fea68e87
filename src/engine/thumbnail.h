#pragma once

#include <cstdint>
#include <string>

#include "imaging/jpeg_codec.h"

namespace tavio {

// The settings a thumbnail is made from, named by their keys in the settings file.
struct ThumbnailSettings {
    int thumbwidth = 128;        // width for methods 0 and 2
    int thumbheight = 128;       // height for methods 1 and 2
    int thumb_method = 0;        // 0 same width, 1 same height, 2 fit into width x height
    std::uint32_t thumbpad = 0;  // padding colour of method 2, 0x00BBGGRR
    int m_thumb_jpeg_q = 90;     // JPEG quality
};

// The largest thumbnails made by the same width or height: the other side at most this many
// times the one asked for (a panorama of 1:16 is still one), and no more pixels than the
// largest canvas the settings allow. A picture of another shape gets no thumbnail.
inline constexpr long long kMaxThumbnailShape = 16;
inline constexpr long long kMaxThumbnailPixels = 3200LL * 3200;

// The thumbnail size for a picture of w x h: methods 0 and 1 scale to the width or height
// (enlarging small pictures), method 2 is the canvas, any other method keeps the size. Sizes
// below one pixel become one pixel.
void ThumbnailSize(const ThumbnailSettings& settings, int w, int h, int* out_w, int* out_h);

// False, with `error` (when given) saying why, when the settings give no thumbnail size.
bool CheckThumbnailSettings(const ThumbnailSettings& settings, std::string* error);

// The size a decode of a w x h picture must still cover to give the same thumbnail as the
// full picture.
void ThumbnailNeed(const ThumbnailSettings& settings, int w, int h, int* min_w, int* min_h);

class Picture;

// The sharpened thumbnail, encoded as JPEG into `out`, of `picture`: a decode (at any scale
// covering ThumbnailNeed) of a picture whose full size is full_w x full_h. Changes `picture`.
bool EncodeThumbnail(Picture& picture, int full_w, int full_h, const ThumbnailSettings& settings,
                     jpeg::EncodedJpeg* out, std::string* error = nullptr);

// Writes a sharpened JPEG thumbnail of the picture at `source` to `thumb_path`, replacing any
// file there. True only when the thumbnail was saved; when the source does not load as a
// picture, or the thumbnail could not be made or written, nothing is written and false is
// answered (`error`, when given, says why).
bool MakeThumbnail(const std::string& source, const std::string& thumb_path,
                   const ThumbnailSettings& settings, std::string* error = nullptr);

}  // namespace tavio
