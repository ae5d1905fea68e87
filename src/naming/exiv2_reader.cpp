#include "naming/exiv2_reader.h"

#include <cstdio>
#include <mutex>

#include "platform/local_time.h"

// libexiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace tavio {

void SetUpExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();  // not thread-safe on first use otherwise
        Exiv2::enableBMFF(true);         // HEIF and CR3 stay unread without it
    });
}

namespace {

std::string Text(const Exiv2::ExifData& exif, const char* key, std::size_t limit) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->typeId() != Exiv2::asciiString) return {};
    std::string text = it->toString();
    text.resize(std::min(text.find('\0'), std::min(text.size(), limit)));
    return text;
}

// A CRW stores the camera's wall clock as seconds counted as if it were UTC; libexiv2 0.27
// writes them out in the computer's zone. Converting back gives the fields the camera wrote
// (an hour off only for the doubled hour when daylight saving ends).
std::string CiffClock(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6) {
        return text;
    }
    const auto seconds = FromLocalTime(CalendarTime(y, mo, d, h, mi, s));
    const auto fields = seconds ? ToUtcTime(*seconds) : std::nullopt;
    if (!fields) return text;
    char out[32];
    std::snprintf(out, sizeof out, "%04d:%02d:%02d %02d:%02d:%02d", fields->year, fields->month,
                  fields->day, fields->hour, fields->minute, fields->second);
    return out;
}

}  // namespace

FallbackExif ReadWithExiv2(const std::string& path) {
    SetUpExiv2();
    FallbackExif out;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path, false);
        if (!image.get()) return out;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        if (exif.empty()) return out;
        out.found = true;
        out.ifd0DateTime = Text(exif, "Exif.Image.DateTime", FallbackExif::kDateTimeSize);
        out.dateTime = Text(exif, "Exif.Photo.DateTimeOriginal", FallbackExif::kDateTimeSize);
        if (out.dateTime.empty()) out.dateTime = out.ifd0DateTime;
        if (image->imageType() == Exiv2::ImageType::crw) out.dateTime = CiffClock(out.dateTime);
        out.cameraMake = Text(exif, "Exif.Image.Make", FallbackExif::kMakeSize);
        out.cameraModel = Text(exif, "Exif.Image.Model", FallbackExif::kModelSize);
        const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (orientation != exif.end() && orientation->count() > 0) {
            out.orientation = static_cast<std::int32_t>(orientation->toLong());
        }
    } catch (const std::exception&) {
        out = FallbackExif();
    }
    return out;
}

}  // namespace tavio
#pragma GCC diagnostic pop
