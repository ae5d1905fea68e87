// tavio_exiv2.so: every call into libexiv2, behind the plain interface of exiv2_module_api.h.
// A file reaches the library only when the library takes its content for the format its name
// says, and every read of it runs on a budget (BoundedIo).

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "naming/exiv2_module/bounded_io.h"
#include "naming/exiv2_module_api.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // libexiv2 0.27's std::auto_ptr

namespace tavio {
namespace {

// A shot's metadata lies in the first megabytes; previews may be the size of a full picture.
constexpr std::uint64_t kShotBudget = 16u << 20;
constexpr std::uint64_t kPreviewBudget = 64u << 20;
constexpr std::chrono::milliseconds kShotTime{1000};
constexpr std::chrono::milliseconds kPreviewTime{2000};

void SetUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();  // not thread-safe on first use otherwise
        Exiv2::enableBMFF(true);         // HEIF and CR3 stay unread without it
    });
}

// The brands of ISO media that hold a picture. Without one the file is a video or damaged, and
// libexiv2 would read it with its QuickTime reader.
bool HasPictureBrand(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[64];
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got < 16 || std::memcmp(head + 4, "ftyp", 4) != 0) return false;
    const std::size_t box = (std::size_t{head[0]} << 24) | (std::size_t{head[1]} << 16) |
                            (std::size_t{head[2]} << 8) | head[3];
    const std::size_t end = std::min(box, got);
    static constexpr std::string_view kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                                   "mif1", "msf1", "avif", "avis", "crx "};
    // The major brand at 8, the minor version at 12, compatible brands from 16.
    for (std::size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {
        const std::string_view brand(reinterpret_cast<const char*>(head + at), 4);
        for (const std::string_view b : kBrands)
            if (brand == b) return true;
    }
    return false;
}

bool TypeFits(int type, std::int32_t family) {
    namespace T = Exiv2::ImageType;
    switch (family) {
        case kTavioExiv2TiffRaw:
            return type == T::tiff || type == T::cr2 || type == T::orf || type == T::rw2;
        case kTavioExiv2FujiRaw:
            return type == T::raf;
        case kTavioExiv2MinoltaRaw:
            return type == T::mrw;
        case kTavioExiv2CanonCiff:
            return type == T::crw;
        case kTavioExiv2IsoPicture:
            return type == T::bmff;
        default:
            return false;
    }
}

// The file opened by the reader libexiv2 picks for its content, when that fits `family`.
Exiv2::Image::AutoPtr OpenAs(const std::string& path, std::int32_t family, std::uint64_t budget,
                             std::chrono::milliseconds time, std::string* why) {
    if (family == kTavioExiv2IsoPicture && !HasPictureBrand(path)) {
        *why = "not ISO media of a picture";
        return Exiv2::Image::AutoPtr();
    }
    Exiv2::BasicIo::AutoPtr io(new BoundedIo(path, budget, time));
    const int type = Exiv2::ImageFactory::getType(*io);
    if (!TypeFits(type, family)) {
        *why = type == Exiv2::ImageType::none ? "not a file libexiv2 knows"
                                              : "its content is of another format than its name";
        return Exiv2::Image::AutoPtr();
    }
    return Exiv2::ImageFactory::open(io);
}

void CopyText(const Exiv2::ExifData& exif, const char* key, char* out, std::size_t size) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->typeId() != Exiv2::asciiString) return;
    const std::string text = it->toString();
    const std::size_t n = std::min({text.find('\0'), text.size(), size - 1});
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void CopyError(std::string_view why, char* out, std::size_t size) {
    if (!out || size == 0) return;
    const std::size_t n = std::min(why.size(), size - 1);
    std::memcpy(out, why.data(), n);
    out[n] = '\0';
}

// Runs `work`, turning whatever it throws into a reason.
template <typename Work>
bool Guarded(Work&& work, std::string* why) {
    try {
        return work();
    } catch (const Exiv2BudgetSpent&) {
        *why = "libexiv2 read too much of it";
    } catch (const std::exception& e) {
        *why = e.what();
    } catch (...) {
        *why = "libexiv2 failed on it";
    }
    return false;
}

std::int32_t ReadShot(const char* path, std::int32_t family, TavioExiv2Shot* out) {
    *out = TavioExiv2Shot{};
    SetUp();
    std::string why;
    const bool ok = Guarded(
        [&] {
            Exiv2::Image::AutoPtr image = OpenAs(path, family, kShotBudget, kShotTime, &why);
            if (!image.get()) return false;
            image->readMetadata();
            const Exiv2::ExifData& exif = image->exifData();
            if (exif.empty()) return false;
            CopyText(exif, "Exif.Photo.DateTimeOriginal", out->date_time_original,
                     sizeof out->date_time_original);
            CopyText(exif, "Exif.Image.DateTime", out->date_time, sizeof out->date_time);
            CopyText(exif, "Exif.Image.Make", out->make, sizeof out->make);
            CopyText(exif, "Exif.Image.Model", out->model, sizeof out->model);
            const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
            if (orientation != exif.end() && orientation->count() > 0) {
                out->orientation = static_cast<std::int32_t>(orientation->toLong());
            }
            out->ciff = image->imageType() == Exiv2::ImageType::crw;
            return true;
        },
        &why);
    if (!ok) *out = TavioExiv2Shot{};
    out->found = ok;
    return ok;
}

}  // namespace
}  // namespace tavio

struct TavioExiv2Previews {
    Exiv2::Image::AutoPtr image;
    std::unique_ptr<Exiv2::PreviewManager> manager;
    std::vector<Exiv2::PreviewProperties> jpegs;
    std::unique_ptr<Exiv2::PreviewImage> current;
};

namespace tavio {
namespace {

TavioExiv2Previews* OpenPreviews(const char* path, std::int32_t family, char* error,
                                 std::size_t error_size) {
    SetUp();
    auto previews = std::make_unique<TavioExiv2Previews>();
    std::string why;
    const bool ok = Guarded(
        [&] {
            previews->image = OpenAs(path, family, kPreviewBudget, kPreviewTime, &why);
            if (!previews->image.get()) return false;
            previews->image->readMetadata();
            previews->manager = std::make_unique<Exiv2::PreviewManager>(*previews->image);
            // getPreviewProperties lists them from the smallest up.
            for (const Exiv2::PreviewProperties& p : previews->manager->getPreviewProperties()) {
                if (p.mimeType_ == "image/jpeg") previews->jpegs.push_back(p);
            }
            return true;
        },
        &why);
    if (!ok) {
        CopyError(why, error, error_size);
        return nullptr;
    }
    return previews.release();
}

std::size_t PreviewCount(const TavioExiv2Previews* previews) {
    return previews->jpegs.size();
}

TavioExiv2PreviewSize PreviewSize(const TavioExiv2Previews* previews, std::size_t index) {
    if (index >= previews->jpegs.size()) return {0, 0};
    return {previews->jpegs[index].width_, previews->jpegs[index].height_};
}

std::int32_t PreviewData(TavioExiv2Previews* previews, std::size_t index, const std::uint8_t** data,
                         std::size_t* size, char* error, std::size_t error_size) {
    *data = nullptr;
    *size = 0;
    std::string why = "no such preview";
    const bool ok = Guarded(
        [&] {
            if (index >= previews->jpegs.size()) return false;
            previews->current.reset();
            previews->current = std::make_unique<Exiv2::PreviewImage>(
                previews->manager->getPreviewImage(previews->jpegs[index]));
            *data = previews->current->pData();
            *size = previews->current->size();
            return true;
        },
        &why);
    if (!ok) CopyError(why, error, error_size);
    return ok;
}

void ClosePreviews(TavioExiv2Previews* previews) {
    delete previews;
}

constexpr TavioExiv2Api kApi = {
    kTavioExiv2ApiVersion, ReadShot,    OpenPreviews,  PreviewCount,
    PreviewSize,           PreviewData, ClosePreviews,
};

}  // namespace
}  // namespace tavio

extern "C" __attribute__((visibility("default"))) const TavioExiv2Api* tavio_exiv2_api() {
    return &tavio::kApi;
}
