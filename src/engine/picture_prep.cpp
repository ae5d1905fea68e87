#include "engine/picture_prep.h"

#include <algorithm>
#include <utility>

#include "imaging/picture.h"
#include "naming/embedded_preview.h"
#include "platform/input_file.h"

namespace tavio {

namespace {

// The size of an eighth-scale decode, as the decoder rounds it.
int Eighth(int size) {
    return (size + 7) / 8;
}

// The strip picture as the job makes it from an eighth-scale picture: its height keeps the
// proportions at the strip width; with `bilinear` it is resampled to that size and sharpened.
void MakeStripPicture(Picture& small, const PictureNeeds& needs, PreparedPictures& out) {
    const int w = needs.strip_width;
    const int h = static_cast<int>(small.GetHeight() / (static_cast<double>(small.GetWidth()) / w));
    if (needs.bilinear) {
        if (small.GetBpp() <= 8) small.IncreaseBpp(24);
        small.Resample(w, h);
        small.UnsharpMask(5.0f, 0.5f, 0);
    }
    out.strip = ToRgb(small);
    out.strip_height = h;
}

void MakeScenePicture(Picture flying, PreparedPictures& out) {
    if (!flying.IsValid()) return;
    out.scene_aspect = static_cast<double>(flying.GetWidth()) / flying.GetHeight();
    if (flying.GetBpp() <= 8) flying.IncreaseBpp(24);
    flying.Resample(128, 128);
    flying.UnsharpMask(5.0f, 0.5f, 0);
    out.scene = ToRgb(flying);
    out.has_scene = true;
}

// The strip and scene pictures from `picture` reduced to small_w x small_h, and the thumbnail
// from `picture` itself, a decode of a picture whose full size is full_w x full_h.
void MakePictures(Picture& picture, int full_w, int full_h, int small_w, int small_h,
                  const PictureNeeds& needs, bool thumb_sized, PreparedPictures& out) {
    if (needs.strip || needs.scene) {
        Picture small = thumb_sized ? Picture(picture) : std::move(picture);
        small.Resample(small_w, small_h);
        if (needs.strip) MakeStripPicture(small, needs, out);
        if (needs.scene) MakeScenePicture(std::move(small), out);
    }
    if (thumb_sized) {
        jpeg::EncodedJpeg encoded;
        if (EncodeThumbnail(picture, full_w, full_h, needs.thumb, &encoded, &out.thumbnail_error)) {
            out.thumbnail.assign(encoded.data, encoded.data + encoded.size);
        }
    }
}

}  // namespace

RgbPicture ToRgb(const Picture& picture) {
    RgbPicture out;
    if (!picture.IsValid()) return out;
    out.width = picture.GetWidth();
    out.height = picture.GetHeight();
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    const bool grey = picture.GetBpp() == 8;
    uint8_t* to = out.rgb.data();
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = picture.Row(y);
        if (!grey) {
            std::copy(row, row + static_cast<size_t>(out.width) * 3, to);
            to += static_cast<size_t>(out.width) * 3;
        } else {
            for (int x = 0; x < out.width; ++x) {
                *to++ = row[x];
                *to++ = row[x];
                *to++ = row[x];
            }
        }
    }
    return out;
}

PreparedPictures PreparePictures(const std::uint8_t* data, std::size_t size,
                                 const PictureNeeds& needs, int turn) {
    PreparedPictures out;
    out.read = true;
    out.turn = turn;
    const bool thumb_sized =
        needs.thumbnail && CheckThumbnailSettings(needs.thumb, &out.thumbnail_error);
    if (!needs.strip && !needs.scene && !thumb_sized) return out;

    // Sizes are those of the picture as it stands after the turn.
    const bool sideways = turn != 0;
    auto need = [&](int stored_w, int stored_h, int* min_w, int* min_h) {
        const int w = sideways ? stored_h : stored_w, h = sideways ? stored_w : stored_h;
        int nw = Eighth(w), nh = Eighth(h);
        if (thumb_sized) {
            int tw = 0, th = 0;
            ThumbnailNeed(needs.thumb, w, h, &tw, &th);
            nw = std::max(nw, tw);
            nh = std::max(nh, th);
        }
        *min_w = sideways ? nh : nw;
        *min_h = sideways ? nw : nh;
    };
    Picture picture;
    bool ok = picture.LoadCoveringFromMemory(data, size, need);
    if (ok && turn != 0) ok = turn > 0 ? picture.RotateRight() : picture.RotateLeft();
    if (!ok) {
        out.error = picture.GetLastError().empty() ? "not enough memory" : picture.GetLastError();
        if (thumb_sized) out.thumbnail_error = out.error;
        return out;
    }
    out.loaded = true;
    const int full_w = sideways ? picture.GetSourceHeight() : picture.GetSourceWidth();
    const int full_h = sideways ? picture.GetSourceWidth() : picture.GetSourceHeight();
    // What an eighth-scale decode gives; the decode is larger only for a large thumbnail.
    MakePictures(picture, full_w, full_h, Eighth(full_w), Eighth(full_h), needs, thumb_sized, out);
    return out;
}

PreparedPictures PreparePreviewPictures(const std::string& path, const PictureNeeds& needs) {
    PreparedPictures out;
    out.read = true;
    const bool thumb_sized =
        needs.thumbnail && CheckThumbnailSettings(needs.thumb, &out.thumbnail_error);
    if (!needs.strip && !needs.scene && !thumb_sized) return out;
    // A preview is already small: it is shown at the size that covers the strip (or the
    // scene's picture), where a JPEG is shown from its eighth.
    const int shown_w = needs.strip ? needs.strip_width : 128;
    auto need = [&](int w, int h, int* min_w, int* min_h) {
        *min_w = needs.strip || needs.scene ? shown_w : 0;
        *min_h = needs.strip || needs.scene ? (w > 0 ? shown_w * h / w : 0) : 0;
        if (thumb_sized) {
            int tw = 0, th = 0;
            ThumbnailNeed(needs.thumb, w, h, &tw, &th);
            *min_w = std::max(*min_w, tw);
            *min_h = std::max(*min_h, th);
        }
    };
    Picture picture;
    if (!LoadEmbeddedPreview(path, need, &picture, &out.error)) {
        if (thumb_sized) out.thumbnail_error = out.error;
        return out;
    }
    out.loaded = true;
    const int full_w = picture.GetSourceWidth() > 0 ? picture.GetSourceWidth() : picture.GetWidth();
    const int full_h =
        picture.GetSourceHeight() > 0 ? picture.GetSourceHeight() : picture.GetHeight();
    int small_w = 0, small_h = 0;
    need(full_w, full_h, &small_w, &small_h);
    small_w = std::clamp(needs.strip || needs.scene ? shown_w : small_w, 1, picture.GetWidth());
    small_h =
        std::clamp(small_w * picture.GetHeight() / picture.GetWidth(), 1, picture.GetHeight());
    MakePictures(picture, full_w, full_h, small_w, small_h, needs, thumb_sized, out);
    return out;
}

PreparedPictures PreparePicturesFromFile(const std::string& path, const PictureNeeds& needs,
                                         int turn, std::vector<std::uint8_t>& buffer) {
    PreparedPictures out;
    out.turn = turn;
    if (!ReadWholeFile(path, buffer, &out.error)) {
        out.thumbnail_error = out.error;
        return out;
    }
    out = PreparePictures(buffer.data(), buffer.size(), needs, turn);
    // Keep the room for the next file, unless one odd file made it huge.
    if (buffer.capacity() > (std::size_t{64} << 20)) std::vector<std::uint8_t>().swap(buffer);
    return out;
}

}  // namespace tavio
