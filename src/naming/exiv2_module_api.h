#pragma once

// The plain interface of tavio_exiv2.so, the module that holds every call into libexiv2. The
// core opens it with dlopen on the first file that needs the library, so a run that meets none
// never loads libexiv2. Only C types cross: the module and the core share no C++ object.

#include <cstddef>
#include <cstdint>

extern "C" {

// Bumped whenever a struct or function below changes.
constexpr std::uint32_t kTavioExiv2ApiVersion = 1;
constexpr const char* kTavioExiv2ModuleName = "tavio_exiv2.so";
constexpr const char* kTavioExiv2ApiSymbol = "tavio_exiv2_api";

// What a file is taken for by its name; the module reads it only when libexiv2 takes its
// content for that format too.
enum TavioExiv2Family : std::int32_t {
    kTavioExiv2TiffRaw = 1,     // CR2, NEF, DNG, ORF, RW2 ...: TIFF and its variants
    kTavioExiv2FujiRaw = 2,     // RAF
    kTavioExiv2MinoltaRaw = 3,  // MRW
    kTavioExiv2CanonCiff = 4,   // CRW
    kTavioExiv2IsoPicture = 5,  // HEIC, HEIF, AVIF, CR3: ISO media with an image brand
};

// The shooting information libexiv2 reads. Texts end with a zero byte.
struct TavioExiv2Shot {
    std::int32_t found;  // Exif data was found
    std::int32_t ciff;   // a CRW: its date is the camera's clock counted as UTC, shown locally
    std::int32_t orientation;  // 0 when absent
    char date_time_original[20];
    char date_time[20];
    char make[32];
    char model[40];
};

struct TavioExiv2PreviewSize {
    std::uint32_t width;
    std::uint32_t height;
};

// A file opened for its JPEG previews; what it reads is bounded from the opening to the close.
struct TavioExiv2Previews;

struct TavioExiv2Api {
    std::uint32_t version;
    // Fills `out` (zeroed first); nonzero when Exif data was found.
    std::int32_t (*read_shot)(const char* path, std::int32_t family, TavioExiv2Shot* out);
    // nullptr with `error` filled (up to error_size bytes, zero-terminated) when the file is not
    // one libexiv2 reads as `family`, or cannot be read.
    TavioExiv2Previews* (*open_previews)(const char* path, std::int32_t family, char* error,
                                         std::size_t error_size);
    // Its JPEG previews, the smallest first.
    std::size_t (*preview_count)(const TavioExiv2Previews* previews);
    TavioExiv2PreviewSize (*preview_size)(const TavioExiv2Previews* previews, std::size_t index);
    // The bytes of preview `index`, valid until the next call on `previews` or its close.
    std::int32_t (*preview_data)(TavioExiv2Previews* previews, std::size_t index,
                                 const std::uint8_t** data, std::size_t* size, char* error,
                                 std::size_t error_size);
    void (*close_previews)(TavioExiv2Previews* previews);
};

// The module's one export.
typedef const TavioExiv2Api* (*TavioExiv2ApiFunction)();
}
