#include "naming/exif_info.h"

#include <cstring>
#include <memory>
#include <optional>

#include "imaging/exif_fallback.h"
#include "naming/lists.h"
#include "platform/input_file.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

constexpr std::size_t kTiffStart = 12;  // offsets inside the TIFF block count from here
constexpr std::size_t kEntrySize = 12;

constexpr std::uint16_t kTagMake = 0x010F;
constexpr std::uint16_t kTagModel = 0x0110;
constexpr std::uint16_t kTagOrientation = 0x0112;
constexpr std::uint16_t kTagDateTime = 0x0132;
constexpr std::uint16_t kTagExifIfd = 0x8769;
constexpr std::uint16_t kTagDateTimeOriginal = 0x9003;

constexpr std::uint16_t kTypeAscii = 2;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint32_t kDateCount = 20;

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A maker such as "ACME IMAGING CORP." names its pictures by its first word.
std::string MakerName(std::string_view text) {
    text = Trim(text);
    return std::string(text.substr(0, text.find(' ')));
}

// Up to `size` bytes, ending early at the first zero byte.
std::string_view TextUpToZero(const std::uint8_t* bytes, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    const void* zero = std::memchr(text, 0, size);
    return {text, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : size};
}

// An offset from the TIFF block at `tiff` as a position in the bytes read; nothing when
// `size` bytes from there would not lie wholly inside the `length` bytes read.
std::optional<std::size_t> Inside(std::int64_t offset, std::uint64_t size, std::size_t tiff,
                                  std::size_t length) {
    const std::int64_t position = static_cast<std::int64_t>(tiff) + offset;
    if (position < 0 || static_cast<std::uint64_t>(position) > length ||
        size > length - static_cast<std::uint64_t>(position)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(position);
}

// One field of a date text read as atoi reads it, but never past the field's own width.
int DateField(std::string_view text, std::size_t position, std::size_t width) {
    std::string_view field = text.substr(position, width);
    std::size_t i = 0;
    while (i < field.size() && IsWhite(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    int value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

bool IsBlankExifDate(std::string_view text) {
    return text.find_first_not_of(" :0") == std::string_view::npos;
}

std::optional<ShotTime> ParseExifShotTime(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    LocalTime local;
    local.year = DateField(text, 0, 4);
    local.month = DateField(text, 5, 2);
    local.day = DateField(text, 8, 2);
    local.hour = DateField(text, 11, 2);
    local.minute = DateField(text, 14, 2);
    local.second = DateField(text, 17, 2);
    // A day the month does not have (31 April) is carried into the next month.
    return WallClockShotTime(ClampToExifRanges(local));
}

std::int64_t ParseExifDateTime(std::string_view text) {
    const auto shot = ParseExifShotTime(text);
    return shot ? shot->instant : -1;
}

std::uint32_t ExifInfo::Get16(const std::uint8_t* at) const {
    return bigEndian ? (std::uint32_t{at[0]} << 8) | at[1] : (std::uint32_t{at[1]} << 8) | at[0];
}

std::uint32_t ExifInfo::Get32(const std::uint8_t* at) const {
    if (bigEndian) {
        return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
               (std::uint32_t{at[2]} << 8) | at[3];
    }
    return (std::uint32_t{at[3]} << 24) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[1]} << 8) | at[0];
}

std::size_t ExifInfo::CheckHeader(const std::uint8_t* head) {
    if (head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF || head[3] != 0xE1) {
        status = kNotApp1First;
        return 0;
    }
    if (std::memcmp(head + 6, "Exif\0\0", 6) != 0) {
        status = kNotExif;
        return 0;
    }
    const std::size_t length = std::size_t{head[4]} * 256 + head[5] + 4;
    if (length < 32) {
        status = kShortSegment;
        return 0;
    }
    return length;
}

bool ExifInfo::ParseApp1(const std::string& path) {
    status = kOk;
    InputFile file;
    if (!file.Open(path)) {
        status = kCannotRead;
        return false;
    }
    std::uint8_t head[16];
    if (file.Read(head, sizeof head) != static_cast<std::int64_t>(sizeof head)) {
        status = kCannotRead;
        return false;
    }
    const std::size_t length = CheckHeader(head);
    if (length == 0) return false;
    auto segment = std::make_unique_for_overwrite<std::uint8_t[]>(length);
    std::memcpy(segment.get(), head, sizeof head);
    const std::size_t rest = length - sizeof head;
    if (file.Read(segment.get() + sizeof head, rest) != static_cast<std::int64_t>(rest)) {
        status = kTruncated;
        return false;
    }
    ParseBlock({segment.get(), length, kTiffStart});
    return status == kOk;
}

bool ExifInfo::ParseApp1(const std::uint8_t* data, std::size_t size) {
    status = kOk;
    if (data == nullptr || size < 16) {
        status = kCannotRead;
        return false;
    }
    const std::size_t length = CheckHeader(data);
    if (length == 0) return false;
    if (size < length) {
        status = kTruncated;
        return false;
    }
    ParseBlock({data, length, kTiffStart});
    return status == kOk;
}

bool ExifInfo::ParseTiff(const std::uint8_t* tiff, std::size_t length) {
    status = kOk;
    if (tiff == nullptr || length < 8) {
        status = kCannotRead;
        return false;
    }
    ParseBlock({tiff, length, 0});
    return status == kOk;
}

bool ExifInfo::ParseExifDirectoryBlock(const std::uint8_t* tiff, std::size_t length) {
    status = kOk;
    if (tiff == nullptr || length < 8) {
        status = kCannotRead;
        return false;
    }
    const Block block{tiff, length, 0};
    if (!ReadByteOrder(block)) return false;
    if (const auto first = Inside(static_cast<std::int32_t>(Get32(tiff + 4)), 2, 0, length)) {
        ParseExifDirectory(block, *first);
    }
    return status == kOk;
}

std::optional<std::string> ExifInfo::EntryText(const Block& block, std::size_t entry) const {
    const std::uint8_t* e = block.data + entry;
    const std::uint32_t count = Get32(e + 4);
    // Some cameras leave out the closing zero byte that the count should include ("HTC" with
    // count 3), so all `count` bytes are taken, up to the first zero byte.
    if (count < 5) return std::string(TextUpToZero(e + 8, count));
    const auto at =
        Inside(static_cast<std::int32_t>(Get32(e + 8)), count, block.tiff, block.length);
    if (!at) return std::nullopt;
    return std::string(TextUpToZero(block.data + *at, count));
}

bool ExifInfo::ReadDateEntry(const Block& block, std::size_t entry) {
    const std::uint8_t* e = block.data + entry;
    if (Get16(e + 2) != kTypeAscii || Get32(e + 4) != kDateCount) {
        status = kBadDate;
        time = -1;
        hasTime = false;
        return false;
    }
    const auto at =
        Inside(static_cast<std::int32_t>(Get32(e + 8)), kDateCount, block.tiff, block.length);
    if (!at) return true;  // a date outside the segment counts as absent
    const std::string_view text = TextUpToZero(block.data + *at, kDateCount);
    if (IsBlankExifDate(text)) return true;  // "unknown": absent, the other date stays
    const auto shot = ParseExifShotTime(text);
    if (!shot) {
        time = -1;
        status = kBadDate;
        hasTime = false;
        return false;
    }
    time = shot->instant;
    clock = shot->clock;
    hasTime = true;
    return true;
}

bool ExifInfo::ReadByteOrder(const Block& block) {
    const std::uint8_t* order = block.data + block.tiff;
    if (order[0] == 'I' && order[1] == 'I') {
        bigEndian = 0;
    } else if (order[0] == 'M' && order[1] == 'M') {
        bigEndian = 1;
    } else {
        status = kBadByteOrder;
        return false;
    }
    return true;
}

void ExifInfo::ParseBlock(const Block& block) {
    if (!ReadByteOrder(block)) return;
    const std::size_t length = block.length;
    const auto first = Inside(static_cast<std::int32_t>(Get32(block.data + block.tiff + 4)), 2,
                              block.tiff, length);
    if (!first) return;  // no directory inside the segment: nothing to read
    const std::uint32_t entries = Get16(block.data + *first);
    bool hasExifDirectory = false;
    std::size_t exifDirectory = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = *first + 2 + i * kEntrySize;
        // A directory cut short by the segment keeps what was read but no Exif directory.
        if (entry + kEntrySize > length) return;
        const std::uint8_t* e = block.data + entry;
        switch (Get16(e)) {
            case kTagMake:
                if (auto text = EntryText(block, entry)) maker = MakerName(*text);
                break;
            case kTagModel:
                if (auto text = EntryText(block, entry)) model = Trim(*text);
                break;
            case kTagOrientation:
                orientation = static_cast<std::int32_t>(Get16(e + 8));
                break;
            case kTagDateTime:
                if (!ReadDateEntry(block, entry)) return;
                break;
            case kTagExifIfd:
                // Only the last pointer counts; one of another type forgets those before it.
                hasExifDirectory = false;
                if (Get16(e + 2) == kTypeLong && Get32(e + 4) == 1) {
                    if (const auto at = Inside(static_cast<std::int32_t>(Get32(e + 8)), 2,
                                               block.tiff, length)) {
                        hasExifDirectory = true;
                        exifDirectory = *at;
                    }
                }
                break;
            default:
                break;
        }
    }
    if (hasExifDirectory) ParseExifDirectory(block, exifDirectory);
}

void ExifInfo::ParseExifDirectory(const Block& block, std::size_t directory) {
    // DateTimeOriginal, when present, replaces the DateTime of the first directory.
    const std::uint32_t exifEntries = Get16(block.data + directory);
    for (std::uint32_t i = 0; i < exifEntries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntrySize;
        if (entry + kEntrySize > block.length) return;
        if (Get16(block.data + entry) == kTagDateTimeOriginal && !ReadDateEntry(block, entry)) {
            return;
        }
    }
}

bool ExifInfo::Read(const std::string& path) {
    if (ParseApp1(path)) return true;
    const FallbackExif kit = DecodeExifFallback(path);
    if (!kit.found) return false;  // `status` keeps our own reader's answer
    return TakeDecoded(kit);
}

bool ExifInfo::TakeDecoded(const FallbackExif& kit) {
    // An unknown DateTimeOriginal leaves the first directory's DateTime in charge.
    const std::string& date = IsBlankExifDate(kit.dateTime) ? kit.ifd0DateTime : kit.dateTime;
    time = 0;
    hasTime = false;
    if (!IsBlankExifDate(date)) {
        const auto shot = ParseExifShotTime(date);
        if (!shot) {
            time = -1;
            status = kBadDate;
            return false;
        }
        time = shot->instant;
        clock = shot->clock;
        hasTime = true;
    }
    orientation = kit.orientation;
    maker = MakerName(kit.cameraMake);
    model = Trim(kit.cameraModel);
    status = kOk;
    return true;
}

}  // namespace tavio
