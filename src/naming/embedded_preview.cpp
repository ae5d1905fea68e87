#include "naming/embedded_preview.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "naming/exiv2_reader.h"
#include "naming/name_text.h"
#include "naming/shooting_info.h"

#include <libheif/heif.h>

namespace tavio {

namespace {

Exiv2Family FamilyOf(MediaFormat format) {
    switch (format) {
        case MediaFormat::kFujiRaw:
            return Exiv2Family::kFujiRaw;
        case MediaFormat::kMinoltaRaw:
            return Exiv2Family::kMinoltaRaw;
        case MediaFormat::kLibraryRaw:
            return Exiv2Family::kCanonCiff;
        case MediaFormat::kIsoPicture:
            return Exiv2Family::kIsoPicture;
        default:
            return Exiv2Family::kTiffRaw;
    }
}

// The smallest JPEG preview whose size covers the need at the preview's own proportions is
// tried first, then the others from the largest down: a preview the camera wrote badly (or one
// cut short) gives way to the next.
bool LoadRawPreview(const std::string& path, MediaFormat format, const Picture::SizeNeed& need,
                    Picture* out, std::string* error) {
    Exiv2Previews previews = Exiv2Previews::Open(path, FamilyOf(format), error);
    if (!previews.IsOpen()) return false;
    const std::size_t count = previews.Count();
    std::vector<std::size_t> order;
    std::size_t first = count;
    for (std::size_t k = 0; k < count; ++k) {
        int w = 0, h = 0, min_w = 0, min_h = 0;
        previews.Size(k, &w, &h);
        need(w, h, &min_w, &min_h);
        if (w >= min_w && h >= min_h) {
            first = k;
            break;
        }
    }
    if (first < count) order.push_back(first);
    for (std::size_t k = count; k-- > 0;)
        if (k != first) order.push_back(k);
    std::string why;
    for (const std::size_t k : order) {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        if (!previews.Data(k, &data, &size, &why)) continue;
        if (out->LoadCoveringFromMemory(data, size, need)) return true;
    }
    *error = count == 0    ? "no JPEG preview inside"
             : why.empty() ? "its JPEG preview does not decode"
                           : why;
    return false;
}

struct HeifContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifHandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct HeifImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};

// A thumbnail larger than this costs more to decode than the eighth of a phone's JPEG.
constexpr long kMaxHeifThumbnailPixels = 640 * 480;
constexpr int kMaxHeifDecodeSide = 1024;

bool LoadHeifThumbnail(const std::string& path, Picture* out, std::string* error) {
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });  // its decoders, once for every thread
    std::unique_ptr<heif_context, HeifContextFree> context(heif_context_alloc());
    if (!context) {
        *error = "not enough memory";
        return false;
    }
    heif_error e = heif_context_read_from_file(context.get(), path.c_str(), nullptr);
    if (e.code != heif_error_Ok) {
        *error = e.message;
        return false;
    }
    heif_image_handle* raw_handle = nullptr;
    e = heif_context_get_primary_image_handle(context.get(), &raw_handle);
    std::unique_ptr<heif_image_handle, HeifHandleFree> primary(raw_handle);
    if (e.code != heif_error_Ok) {
        *error = e.message;
        return false;
    }
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), &id, 1) < 1) {
        *error = "no thumbnail inside";
        return false;
    }
    raw_handle = nullptr;
    e = heif_image_handle_get_thumbnail(primary.get(), id, &raw_handle);
    std::unique_ptr<heif_image_handle, HeifHandleFree> thumbnail(raw_handle);
    if (e.code != heif_error_Ok) {
        *error = e.message;
        return false;
    }
    if (static_cast<long>(heif_image_handle_get_width(thumbnail.get())) *
            heif_image_handle_get_height(thumbnail.get()) >
        kMaxHeifThumbnailPixels) {
        *error = "its thumbnail is too large to be cheap";
        return false;
    }
    // The decoder sizes its buffers from the coded stream, not from the thumbnail's declared
    // size: a 12 KB file declaring a 32 x 24 thumbnail took 2.2 GB to decode. Set only now, as
    // the limit is also checked against the full-size picture when the file is read.
    heif_context_set_maximum_image_size_limit(context.get(), kMaxHeifDecodeSide);
    heif_image* raw_image = nullptr;
    e = heif_decode_image(thumbnail.get(), &raw_image, heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB, nullptr);
    std::unique_ptr<heif_image, HeifImageFree> decoded(raw_image);
    if (e.code != heif_error_Ok) {
        *error = e.message;
        return false;
    }
    const int w = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int h = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* pixels =
        heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    if (!pixels || w <= 0 || h <= 0 || !out->Create(w, h, 24)) {
        *error = "its thumbnail does not decode";
        return false;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(out->MutableRow(y), pixels + static_cast<std::size_t>(stride) * y,
                    static_cast<std::size_t>(w) * 3);
    return true;
}

}  // namespace

bool MayHaveEmbeddedPreview(const std::string& name) {
    switch (FormatOfName(name)) {
        case MediaFormat::kTiffRaw:
        case MediaFormat::kFujiRaw:
        case MediaFormat::kMinoltaRaw:
        case MediaFormat::kLibraryRaw:
        case MediaFormat::kIsoPicture:
            return true;
        default:
            return false;
    }
}

bool LoadEmbeddedPreview(const std::string& path, const Picture::SizeNeed& need, Picture* out,
                         std::string* error) {
    out->Clear();
    std::string why;
    const MediaFormat format = FormatOfName(path);
    bool ok = false;
    // A CR3 is ISO media too, but no HEIF: its previews are Canon's own boxes.
    const bool cr3 = ConvertExtensionCase(GetExtension(path), 0) == "CR3";
    if (format == MediaFormat::kIsoPicture && !cr3) {
        ok = LoadHeifThumbnail(path, out, &why);
    } else if (MayHaveEmbeddedPreview(path)) {
        ok = LoadRawPreview(path, format, need, out, &why);
    } else {
        why = "no picture of its own to show";
    }
    if (!ok) {
        out->Clear();
        if (error) *error = why;
    }
    return ok;
}

}  // namespace tavio
