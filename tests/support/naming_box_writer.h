#pragma once

// Small ISO media files (MP4, MOV, HEIC) written box by box, for the readers' tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"
#include "support/naming_exif_builder.h"

namespace tavio::test {

Bytes Be16(std::uint16_t v);
Bytes Be32(std::uint32_t v);
Bytes Be64(std::uint64_t v);
Bytes Cat(std::initializer_list<Bytes> parts);

// A box of a four-character type ("moov", "\xA9" "day") around its body.
Bytes Box(std::string_view type, const Bytes& body);
// A full box: version, three bytes of flags (0), then the body.
Bytes FullBox(std::string_view type, std::uint8_t version, const Bytes& body);

// A movie header created at `created` (seconds since 1904, UTC), `seconds` long.
Bytes MovieHeader(std::uint64_t created, std::uint32_t seconds, std::uint8_t version = 0);
// QuickTime metadata: one key of the "mdta" namespace with a UTF-8 value.
Bytes MetadataKey(std::string_view key, std::string_view value);
// User data holding one QuickTime-style text ("\xA9" "day", "\xA9" "mak").
Bytes UserDataText(std::string_view type, std::string_view text);
// User data holding an XMP packet with this xmp:CreateDate.
Bytes UserDataXmp(std::string_view create_date);

// A QuickTime movie: file type, then "moov" with the given boxes inside, then some media data.
Bytes Movie(std::initializer_list<Bytes> moov_children);
// A HEIC picture whose Exif item holds `tiff`, placed after the media data.
Bytes HeicWithExif(const Bytes& tiff);

// Seconds since 1904-01-01 of a UTC calendar time.
std::uint64_t Seconds1904(int year, int month, int day, int hour, int minute, int second);

}  // namespace tavio::test
