#include "engine/thumbnail.h"

#include <algorithm>
#include <cmath>

#include "imaging/picture.h"
#include "platform/replace_file.h"
#include "resources/own_texts.h"

namespace tavio {

namespace {

// Cuts toward zero and keeps at least one pixel; absurd sizes are left to fail as too large.
int ToPixels(double v) {
    if (!(v >= 1)) return 1;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

// The size a w x h picture takes inside tw x th: shrunk to fit keeping proportions, never
// enlarged. Integer arithmetic keeps exact fits exact.
void FitInside(int w, int h, int tw, int th, int* out_w, int* out_h) {
    long long lw = w, lh = h;
    if (w <= tw && h <= th) {
        *out_w = w;
        *out_h = h;
    } else if (lw * th >= lh * tw) {
        *out_w = tw;
        *out_h = static_cast<int>(std::max(1LL, lh * tw / lw));
    } else {
        *out_h = th;
        *out_w = static_cast<int>(std::max(1LL, lw * th / lh));
    }
}

}  // namespace

void ThumbnailSize(const ThumbnailSettings& s, int w, int h, int* out_w, int* out_h) {
    switch (s.thumb_method) {
        case 0:
            *out_w = s.thumbwidth;
            *out_h = ToPixels(h / (static_cast<double>(w) / s.thumbwidth));
            break;
        case 1:
            *out_w = ToPixels(w / (static_cast<double>(h) / s.thumbheight));
            *out_h = s.thumbheight;
            break;
        case 2:
            *out_w = s.thumbwidth;
            *out_h = s.thumbheight;
            break;
        default:
            *out_w = w;
            *out_h = h;
            break;
    }
}

bool CheckThumbnailSettings(const ThumbnailSettings& settings, std::string* error) {
    const bool sized = settings.thumb_method >= 0 && settings.thumb_method <= 2;
    if ((sized && settings.thumb_method != 1 && settings.thumbwidth <= 0) ||
        (sized && settings.thumb_method != 0 && settings.thumbheight <= 0)) {
        if (error) *error = EnglishOwnText(kTextThumbSizeOutOfRange);
        return false;
    }
    return true;
}

void ThumbnailNeed(const ThumbnailSettings& settings, int w, int h, int* min_w, int* min_h) {
    if (settings.thumb_method == 2) {
        FitInside(w, h, settings.thumbwidth, settings.thumbheight, min_w, min_h);
    } else {
        ThumbnailSize(settings, w, h, min_w, min_h);
    }
}

bool EncodeThumbnail(Picture& picture, int full_w, int full_h, const ThumbnailSettings& settings,
                     jpeg::EncodedJpeg* out, std::string* error) {
    if (picture.GetBpp() <= 8 && !picture.IncreaseBpp(24)) {
        if (error) *error = EnglishOwnText(kTextNotEnoughMemory);
        return false;
    }
    const int w = full_w, h = full_h;
    bool ok = true;
    switch (settings.thumb_method) {
        case 0:
        case 1: {
            int tw, th;
            ThumbnailSize(settings, w, h, &tw, &th);
            // The other side follows the picture's shape: a hostile 80 x 32816 file would make
            // a 128 x 52505 thumbnail, 90 MB on each preparation thread. No photo is that
            // narrow; its thumbnail is not made.
            const long long asked = settings.thumb_method == 0 ? tw : th;
            const long long other = settings.thumb_method == 0 ? th : tw;
            if (other > kMaxThumbnailShape * asked ||
                static_cast<long long>(tw) * th > kMaxThumbnailPixels) {
                if (error) *error = EnglishOwnText(kTextThumbSizeImpossible);
                return false;
            }
            ok = picture.Resample(tw, th);
            break;
        }
        case 2: {
            // Sized from the file's full dimensions, so that a picture decoded at a reduced
            // scale gives exactly the same thumbnail.
            int fw, fh;
            FitInside(w, h, settings.thumbwidth, settings.thumbheight, &fw, &fh);
            ok = picture.Resample(fw, fh) &&
                 picture.Thumbnail(settings.thumbwidth, settings.thumbheight,
                                   ColorFromRef(settings.thumbpad));
            break;
        }
        default:
            break;
    }
    if (!ok || !picture.UnsharpMask(5.0f, 0.5f, 0)) {
        if (error) *error = EnglishOwnText(kTextThumbSizeImpossible);
        return false;
    }
    picture.SetJpegQuality(settings.m_thumb_jpeg_q);
    if (!picture.Encode(out)) {
        if (error) *error = picture.GetLastError();
        return false;
    }
    return true;
}

bool MakeThumbnail(const std::string& source, const std::string& thumb_path,
                   const ThumbnailSettings& settings, std::string* error) {
    if (!CheckThumbnailSettings(settings, error)) return false;
    // The decoder may shrink by 2, 4 or 8 while decoding, as long as the result still covers
    // the thumbnail; the rest is resampled as from the full picture.
    Picture picture;
    auto need = [&settings](int w, int h, int* min_w, int* min_h) {
        ThumbnailNeed(settings, w, h, min_w, min_h);
    };
    if (!picture.LoadCovering(source, need)) {
        if (error) *error = picture.GetLastError();
        return false;
    }
    jpeg::EncodedJpeg encoded;
    if (!EncodeThumbnail(picture, picture.GetSourceWidth(), picture.GetSourceHeight(), settings,
                         &encoded, error))
        return false;
    std::string why;
    if (!ReplaceFileContents(thumb_path, encoded.data, encoded.size, /*durable=*/false, &why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

}  // namespace tavio
