#include "naming/exif_info.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "imaging/exif_fallback.h"
#include "naming/byte_cursor.h"
#include "naming/lists.h"
#include "platform/input_file.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

constexpr std::size_t kTiffStart = 12;  // offsets inside the TIFF block count from here
constexpr std::size_t kEntrySize = 12;
// The first read of a JPEG file: the start of image and an Exif segment of up to this size.
constexpr std::size_t kFirstRead = 4096;

constexpr std::uint16_t kTagMake = 0x010F;
constexpr std::uint16_t kTagModel = 0x0110;
constexpr std::uint16_t kTagOrientation = 0x0112;
constexpr std::uint16_t kTagDateTime = 0x0132;
constexpr std::uint16_t kTagExifIfd = 0x8769;
constexpr std::uint16_t kTagDateTimeOriginal = 0x9003;
constexpr std::uint16_t kTagDateTimeDigitized = 0x9004;
constexpr std::uint16_t kTagMakerNote = 0x927C;

// Reconyx' HyperFire maker note: its version first, then at byte 22 the shooting time as six
// 16-bit values, seconds first and the year last.
constexpr std::uint32_t kHyperFireVersion = 0xF101;
constexpr std::size_t kHyperFireDateAt = 22;

constexpr std::uint16_t kTypeAscii = 2;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint32_t kDateCount = 20;
// The most one read of a TIFF file takes: a directory of 65535 entries, a long text.
constexpr std::uint64_t kMaxFileRead = 1u << 20;
// Dates of a year before this convert in any zone.
constexpr int kLastSureYear = 2999;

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
    // One read takes a camera's usual segment whole; a longer one is read on into a buffer of
    // its length.
    std::uint8_t first[kFirstRead];
    const std::int64_t got = file.Read(first, sizeof first);
    if (got < 16) {
        status = kCannotRead;
        return false;
    }
    const std::size_t length = CheckHeader(first);
    if (length == 0) return false;
    const auto have = static_cast<std::size_t>(got);
    if (length <= have) {
        ParseBlock({first, length, kTiffStart, nullptr, length});
        return status == kOk;
    }
    auto segment = std::make_unique_for_overwrite<std::uint8_t[]>(length);
    std::memcpy(segment.get(), first, have);
    const std::size_t rest = length - have;
    if (file.Read(segment.get() + have, rest) != static_cast<std::int64_t>(rest)) {
        status = kTruncated;
        return false;
    }
    ParseBlock({segment.get(), length, kTiffStart, nullptr, length});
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
    ParseBlock({data, length, kTiffStart, nullptr, length});
    return status == kOk;
}

bool ExifInfo::ParseTiff(const std::uint8_t* tiff, std::size_t length) {
    status = kOk;
    if (tiff == nullptr || length < 8) {
        status = kCannotRead;
        return false;
    }
    ParseBlock({tiff, length, 0, nullptr, length});
    return status == kOk;
}

bool ExifInfo::ParseTiffFile(ByteSource& file, const std::uint8_t* head, std::size_t length) {
    status = kOk;
    if (head == nullptr || length < 8 || length > file.Size()) {
        status = kCannotRead;
        return false;
    }
    ParseBlock({head, length, 0, &file, file.Size()});
    return status == kOk;
}

bool ExifInfo::ParseExifDirectoryBlock(const std::uint8_t* tiff, std::size_t length) {
    status = kOk;
    if (tiff == nullptr || length < 8) {
        status = kCannotRead;
        return false;
    }
    const Block block{tiff, length, 0, nullptr, length};
    if (!ReadByteOrder(block)) return false;
    ByteCursor header(tiff + 4, 4);
    Directory exif;
    ParseExifDirectory(block, static_cast<std::int32_t>(Get32(header)), exif);
    // Its DateTimeOriginal only: the caller ranks it against the first block's DateTime.
    exif.digitized.reset();
    TakeDates({}, &exif);
    return status == kOk;
}

std::optional<ByteCursor> ExifInfo::Bytes(const Block& block, std::int64_t offset,
                                          std::uint64_t size,
                                          std::vector<std::uint8_t>& buffer) const {
    const std::int64_t position = static_cast<std::int64_t>(block.tiff) + offset;
    if (position < 0 || static_cast<std::uint64_t>(position) > block.size ||
        size > block.size - static_cast<std::uint64_t>(position)) {
        return std::nullopt;
    }
    const auto at = static_cast<std::uint64_t>(position);
    if (at + size <= block.length)
        return ByteCursor(block.data + at, static_cast<std::size_t>(size));
    if (block.more == nullptr || !block.more->Load(at, size, kMaxFileRead, buffer)) {
        return std::nullopt;
    }
    return ByteCursor(buffer.data(), buffer.size());
}

std::uint32_t ExifInfo::Get16(ByteCursor& c) const {
    return bigEndian ? c.U16BE() : c.U16LE();
}

std::uint32_t ExifInfo::Get32(ByteCursor& c) const {
    return bigEndian ? c.U32BE() : c.U32LE();
}

ExifInfo::Entry ExifInfo::ReadEntry(ByteCursor& c) const {
    Entry e;
    e.tag = static_cast<std::uint16_t>(Get16(c));
    e.type = static_cast<std::uint16_t>(Get16(c));
    e.count = Get32(c);
    ByteCursor value = c.Take(4);
    if (value.ok()) std::memcpy(e.inline_value, value.here(), 4);
    e.value = Get32(value);
    return e;
}

std::optional<std::vector<ExifInfo::Entry>> ExifInfo::ReadDirectory(const Block& block,
                                                                    std::int64_t offset,
                                                                    bool& whole) const {
    std::vector<std::uint8_t> buffer;
    auto count_bytes = Bytes(block, offset, 2, buffer);
    if (!count_bytes) return std::nullopt;
    const std::uint32_t count = Get16(*count_bytes);
    // A directory cut short by what there is keeps the entries before its cut.
    const std::uint64_t start = block.tiff + static_cast<std::uint64_t>(offset) + 2;
    const std::uint64_t there = (block.size - std::min(block.size, start)) / kEntrySize;
    const std::uint64_t taken = std::min<std::uint64_t>(count, there);
    whole = taken == count;
    std::vector<Entry> entries;
    if (taken == 0) return entries;
    auto c = Bytes(block, offset + 2, taken * kEntrySize, buffer);
    if (!c) {
        whole = false;
        return entries;
    }
    entries.reserve(static_cast<std::size_t>(taken));
    for (std::uint64_t i = 0; i < taken; ++i)
        entries.push_back(ReadEntry(*c));
    return entries;
}

std::optional<std::string> ExifInfo::EntryText(const Block& block, const Entry& e) const {
    // Some cameras leave out the closing zero byte that the count should include ("HTC" with
    // count 3), so all `count` bytes are taken, up to the first zero byte.
    if (e.count < 5) return std::string(TextUpToZero(e.inline_value, e.count));
    std::vector<std::uint8_t> buffer;
    const auto at = Bytes(block, static_cast<std::int32_t>(e.value), e.count, buffer);
    if (!at) return std::nullopt;
    return std::string(TextUpToZero(at->here(), e.count));
}

ExifInfo::DateRead ExifInfo::ReadDate(const Block& block, const Entry& e, bool defer) const {
    if (e.type != kTypeAscii || e.count != kDateCount) return {DateRead::kBad, {}};
    std::vector<std::uint8_t> buffer;
    const auto at = Bytes(block, static_cast<std::int32_t>(e.value), kDateCount, buffer);
    if (!at) return {DateRead::kAbsent, {}};  // a date outside the block counts as absent
    const std::string_view text = TextUpToZero(at->here(), kDateCount);
    if (IsBlankExifDate(text)) return {DateRead::kAbsent, {}};  // "unknown"
    DateRead date{DateRead::kText, {}};
    // Years up to 2998 convert in any zone: only such a text waits.
    if (defer && text.size() == sizeof date.text && DateField(text, 0, 4) < kLastSureYear) {
        std::memcpy(date.text, text.data(), sizeof date.text);
        return date;
    }
    const auto shot = ParseExifShotTime(text);
    if (!shot) return {DateRead::kBad, {}};
    return {DateRead::kDate, *shot};
}

ExifInfo::DateRead ExifInfo::Converted(const DateRead& date) {
    if (date.kind != DateRead::kText) return date;
    const auto shot = ParseExifShotTime(std::string_view(date.text, sizeof date.text));
    if (!shot) return {DateRead::kBad, {}};
    return {DateRead::kDate, *shot};
}

bool ExifInfo::TakeDate(const DateRead& date) {
    if (date.kind == DateRead::kText) return true;  // taken when the walk settles the time
    if (date.kind == DateRead::kBad) {
        time = -1;
        status = kBadDate;
        hasTime = false;
        return false;
    }
    if (date.kind == DateRead::kDate) {
        time = date.time.instant;
        clock = date.time.clock;
        hasTime = true;
    }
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
    ByteCursor header(block.data + block.tiff + 4, 4);
    bool whole = false;
    const auto entries = ReadDirectory(block, static_cast<std::int32_t>(Get32(header)), whole);
    if (!entries) return;  // no directory inside the block: nothing to read
    DateRead date_time;
    bool has_exif_directory = false;
    std::int64_t exif_directory = 0;
    for (const Entry& e : *entries) {
        switch (e.tag) {
            case kTagMake:
                if (auto text = EntryText(block, e)) maker = MakerName(*text);
                break;
            case kTagModel:
                if (auto text = EntryText(block, e)) model = Trim(*text);
                break;
            case kTagOrientation: {
                ByteCursor value(e.inline_value, 4);
                orientation = static_cast<std::int32_t>(Get16(value));
                break;
            }
            case kTagDateTime: {
                const DateRead date = ReadDate(block, e, true);
                if (!TakeDate(date)) return;
                // A blank date leaves the one before in charge.
                if (date.kind != DateRead::kAbsent) date_time = date;
                break;
            }
            case kTagExifIfd:
                // Only the last pointer counts; one of another type forgets those before it.
                has_exif_directory = e.type == kTypeLong && e.count == 1;
                exif_directory = static_cast<std::int32_t>(e.value);
                break;
            default:
                break;
        }
    }
    // A directory cut short keeps what was read but no Exif directory.
    if (!whole || !has_exif_directory) return TakeDates(date_time, nullptr);
    Directory exif;
    ParseExifDirectory(block, exif_directory, exif);
    TakeDates(date_time, &exif);
}

void ExifInfo::ParseExifDirectory(const Block& block, std::int64_t offset, Directory& exif) {
    bool whole = false;
    const auto entries = ReadDirectory(block, offset, whole);
    if (!entries) return;
    for (const Entry& e : *entries) {
        if (e.tag == kTagDateTimeOriginal) {
            const DateRead date = ReadDate(block, e, false);
            // The first bad DateTimeOriginal ends the directory; a blank one leaves those before.
            if (date.kind != DateRead::kAbsent) exif.original = date;
            if (date.kind == DateRead::kBad) return;
        } else if (e.tag == kTagMakerNote && !makerTime) {
            ReadMakerNote(block, e);
        } else if (e.tag == kTagDateTimeDigitized && !exif.digitized) {
            const DateRead date = ReadDate(block, e, true);
            if (date.kind == DateRead::kDate || date.kind == DateRead::kText) exif.digitized = date;
        }
    }
}

void ExifInfo::ReadMakerNote(const Block& block, const Entry& e) {
    if (e.count < kHyperFireDateAt + 12) return;
    std::vector<std::uint8_t> buffer;
    auto note = Bytes(block, static_cast<std::int32_t>(e.value), kHyperFireDateAt + 12, buffer);
    if (!note || Get16(*note) != kHyperFireVersion) return;
    note->Skip(kHyperFireDateAt - 2);
    LocalTime t;
    t.second = static_cast<int>(Get16(*note));
    t.minute = static_cast<int>(Get16(*note));
    t.hour = static_cast<int>(Get16(*note));
    t.day = static_cast<int>(Get16(*note));
    t.month = static_cast<int>(Get16(*note));
    t.year = static_cast<int>(Get16(*note));
    if (!note->ok() || t.year == 0 || t.month == 0 || t.day == 0) return;
    makerTime = WallClockShotTime(ClampToExifRanges(t));
}

void ExifInfo::TakeDates(const DateRead& date_time, const Directory* exif) {
    // DateTimeOriginal, when present, replaces the DateTime of the first directory; the
    // digitizing time serves only where neither is there, and a bad one is none.
    if (exif && exif->original) {
        TakeDate(*exif->original);
        return;
    }
    if (date_time.kind != DateRead::kAbsent) {
        TakeDate(Converted(date_time));
        return;
    }
    if (!hasTime && exif && exif->digitized) {
        const DateRead digitized = Converted(*exif->digitized);
        if (digitized.kind == DateRead::kDate) TakeDate(digitized);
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
