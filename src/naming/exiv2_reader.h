#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/exif_fallback.h"

struct TavioExiv2Previews;

namespace tavio {

// What a file is taken for by its name, for libexiv2: it reads the file only when it takes
// the content for that format too (a damaged QuickTime video named .HEIC is not read).
enum class Exiv2Family {
    kTiffRaw,     // CR2, NEF, DNG, ORF, RW2 ...
    kFujiRaw,     // RAF
    kMinoltaRaw,  // MRW
    kCanonCiff,   // CRW
    kIsoPicture,  // HEIC, HEIF, AVIF, CR3
};

// The shooting information of a picture file as libexiv2 reads it, for the formats that our own
// readers do not walk (Canon's CRW) and the files they find no date in. `found` stays false when
// the library cannot read the file, finds no Exif data, or the file costs more than a bounded
// read (in bytes and in time); the library's errors and warnings never reach the user.
// libexiv2 lives in a module loaded on the first call, so a run that never needs it does not
// load it.
FallbackExif ReadWithExiv2(const std::string& path, Exiv2Family family);

// A RAW file's JPEG previews as libexiv2 lists them, read on the same bounds. Move-only; the
// file's reader is released with the object.
class Exiv2Previews {
public:
    // Not open, with `error` saying why, when the library cannot read the file as `family`.
    static Exiv2Previews Open(const std::string& path, Exiv2Family family, std::string* error);

    Exiv2Previews() = default;
    ~Exiv2Previews();
    Exiv2Previews(Exiv2Previews&& other) noexcept;
    Exiv2Previews& operator=(Exiv2Previews&& other) noexcept;
    Exiv2Previews(const Exiv2Previews&) = delete;
    Exiv2Previews& operator=(const Exiv2Previews&) = delete;

    bool IsOpen() const { return m_previews != nullptr; }
    // The JPEG previews, the smallest first.
    std::size_t Count() const;
    void Size(std::size_t index, int* width, int* height) const;
    // The bytes of preview `index`, valid until the next call or the object's end.
    bool Data(std::size_t index, const std::uint8_t** data, std::size_t* size, std::string* error);

private:
    TavioExiv2Previews* m_previews = nullptr;
};

}  // namespace tavio
