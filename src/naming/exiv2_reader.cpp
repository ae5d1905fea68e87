#include "naming/exiv2_reader.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "naming/exiv2_module_api.h"
#include "platform/dynamic_library.h"
#include "platform/folders.h"
#include "platform/local_time.h"

namespace tavio {

namespace {

// The module beside the program, opened once and kept to the process's end.
const TavioExiv2Api* Module(std::string* error) {
    static const TavioExiv2Api* api = nullptr;
    static std::string why;
    static std::once_flag once;
    // Never closed: the library's own clean-up at the process's end runs as it would linked.
    static DynamicLibrary* library = nullptr;
    std::call_once(once, [] {
        library = new DynamicLibrary(
            DynamicLibrary::Open(GetProgramFolder() + kTavioExiv2ModuleName, &why));
        const auto entry = reinterpret_cast<TavioExiv2ApiFunction>(
            const_cast<void*>(library->Symbol(kTavioExiv2ApiSymbol)));
        const TavioExiv2Api* found = entry ? entry() : nullptr;
        if (found && found->version == kTavioExiv2ApiVersion) {
            api = found;
        } else if (library->IsOpen()) {
            why = std::string(kTavioExiv2ModuleName) + " is of another version";
        }
    });
    if (!api && error) *error = why;
    return api;
}

std::int32_t FamilyCode(Exiv2Family family) {
    switch (family) {
        case Exiv2Family::kTiffRaw:
            return kTavioExiv2TiffRaw;
        case Exiv2Family::kFujiRaw:
            return kTavioExiv2FujiRaw;
        case Exiv2Family::kMinoltaRaw:
            return kTavioExiv2MinoltaRaw;
        case Exiv2Family::kCanonCiff:
            return kTavioExiv2CanonCiff;
        case Exiv2Family::kIsoPicture:
            return kTavioExiv2IsoPicture;
    }
    return 0;
}

std::string Text(const char* field, std::size_t limit) {
    return std::string(field, strnlen(field, limit));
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

FallbackExif ReadWithExiv2(const std::string& path, Exiv2Family family) {
    FallbackExif out;
    const TavioExiv2Api* api = Module(nullptr);
    TavioExiv2Shot shot{};
    if (!api || !api->read_shot(path.c_str(), FamilyCode(family), &shot)) return out;
    out.found = true;
    out.ifd0DateTime = Text(shot.date_time, FallbackExif::kDateTimeSize);
    out.dateTime = Text(shot.date_time_original, FallbackExif::kDateTimeSize);
    if (out.dateTime.empty()) out.dateTime = out.ifd0DateTime;
    if (shot.ciff) out.dateTime = CiffClock(out.dateTime);
    out.cameraMake = Text(shot.make, FallbackExif::kMakeSize);
    out.cameraModel = Text(shot.model, FallbackExif::kModelSize);
    out.orientation = shot.orientation;
    return out;
}

Exiv2Previews Exiv2Previews::Open(const std::string& path, Exiv2Family family, std::string* error) {
    Exiv2Previews out;
    std::string why;
    const TavioExiv2Api* api = Module(&why);
    if (api) {
        char text[256] = "";
        out.m_previews = api->open_previews(path.c_str(), FamilyCode(family), text, sizeof text);
        why = text;
    }
    if (!out.m_previews && error) *error = why.empty() ? "libexiv2 cannot read it" : why;
    return out;
}

Exiv2Previews::~Exiv2Previews() {
    if (m_previews) Module(nullptr)->close_previews(m_previews);
}

Exiv2Previews::Exiv2Previews(Exiv2Previews&& other) noexcept
    : m_previews(std::exchange(other.m_previews, nullptr)) {}

Exiv2Previews& Exiv2Previews::operator=(Exiv2Previews&& other) noexcept {
    if (this != &other) {
        if (m_previews) Module(nullptr)->close_previews(m_previews);
        m_previews = std::exchange(other.m_previews, nullptr);
    }
    return *this;
}

std::size_t Exiv2Previews::Count() const {
    return m_previews ? Module(nullptr)->preview_count(m_previews) : 0;
}

void Exiv2Previews::Size(std::size_t index, int* width, int* height) const {
    const TavioExiv2PreviewSize size = Module(nullptr)->preview_size(m_previews, index);
    *width = static_cast<int>(std::min<std::uint32_t>(size.width, 1u << 30));
    *height = static_cast<int>(std::min<std::uint32_t>(size.height, 1u << 30));
}

bool Exiv2Previews::Data(std::size_t index, const std::uint8_t** data, std::size_t* size,
                         std::string* error) {
    char text[256] = "";
    if (!m_previews) return false;
    if (Module(nullptr)->preview_data(m_previews, index, data, size, text, sizeof text)) {
        return true;
    }
    if (error) *error = text;
    return false;
}

}  // namespace tavio
