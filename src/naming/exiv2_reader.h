#pragma once

#include <string>

#include "imaging/exif_fallback.h"

namespace tavio {

// The shooting information of a picture file as libexiv2 reads it, for the formats that our own
// readers do not walk (Canon's CRW). `found` stays false when the library cannot read the file
// or finds no Exif data; the library's errors and warnings never reach the user.
FallbackExif ReadWithExiv2(const std::string& path);

// Sets libexiv2 up once for use from any thread: muted, ISO media support on.
void SetUpExiv2();

}  // namespace tavio
