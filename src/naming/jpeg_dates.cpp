#include "naming/jpeg_dates.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "naming/byte_cursor.h"
#include "naming/date_text.h"
#include "naming/exif_info.h"
#include "naming/xmp_text.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

constexpr std::uint8_t kApp0 = 0xE0;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kApp12 = 0xEC;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr int kMaxSegments = 512;
constexpr int kMaxHeapDepth = 4;
constexpr int kMaxRecords = 1024;

constexpr std::string_view kXmpName = {"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::uint16_t kCapturedTime = 0x180E;
constexpr std::string_view kExifName = {"Exif\0\0", 6};
constexpr std::string_view kFlirName = {"FLIR\0", 5};
constexpr std::uint16_t kFlirCameraInfo = 0x20;
constexpr std::size_t kFlirDateAt = 0x384;
constexpr std::uint32_t kMaxFlirEntries = 4096;
constexpr std::size_t kMaxFlirBlock = 1u << 20;

// What the segments hold; ReadJpegOtherDate ranks it.
struct Found {
    std::optional<ShotTime> exif;                // an Exif block's dates, by our own walk
    std::optional<ShotTime> maker_note;          // a trail camera's, from the Exif block
    std::array<std::optional<ShotTime>, 3> xmp;  // DateTimeOriginal, CreateDate, DateCreated
    std::vector<std::uint8_t> flir;              // FLIR's FFF block, its segments' parts joined
    std::optional<ShotTime> ciff;
    std::optional<ShotTime> picture_info;
};

std::optional<ShotTime> XmpDate(std::string_view packet, std::string_view name) {
    const auto date = ParseDateText(XmpProperty(packet, name));
    if (!date) return std::nullopt;
    return ToShotTime(*date);
}

void ReadXmp(std::string_view packet, Found& found) {
    // "xap" is the prefix of older packets.
    const std::array<std::array<std::string_view, 2>, 3> names = {{
        {"exif:DateTimeOriginal", "exif:DateTimeOriginal"},
        {"xmp:CreateDate", "xap:CreateDate"},
        {"photoshop:DateCreated", "photoshop:DateCreated"},
    }};
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (const std::string_view name : names[i]) {
            if (!found.xmp[i]) found.xmp[i] = XmpDate(packet, name);
        }
    }
}

// Seconds from 1970 that count the camera's wall clock as if it were UTC.
std::optional<ShotTime> CameraSeconds(std::int64_t seconds) {
    const auto fields = ToUtcTime(seconds);
    if (!fields || seconds <= 0) return std::nullopt;
    return WallClockShotTime(ClampToExifRanges(*fields));
}

struct Heap {
    ByteCursor bytes;
    bool big_endian;
};

std::uint16_t U16(ByteCursor& c, bool big_endian) {
    return big_endian ? c.U16BE() : c.U16LE();
}

std::uint32_t U32(ByteCursor& c, bool big_endian) {
    return big_endian ? c.U32BE() : c.U32LE();
}

// A CIFF heap: its records' table, whose offset its last four bytes give, lists values and
// heaps inside it by their offsets from its start.
void FindCapturedTime(const Heap& heap, int depth, int& records, Found& found) {
    const std::size_t size = heap.bytes.remaining();
    if (size < 6 || found.ciff) return;
    ByteCursor end(heap.bytes.here() + size - 4, 4);
    const std::uint32_t table = U32(end, heap.big_endian);
    if (table > size - 4) return;
    ByteCursor c(heap.bytes.here() + table, size - 4 - table);
    const std::uint16_t count = U16(c, heap.big_endian);
    for (std::uint16_t i = 0; i < count && c.ok() && !found.ciff && records++ < kMaxRecords; ++i) {
        const std::uint16_t type = U16(c, heap.big_endian);
        ByteCursor inline_value = c.Take(8);
        ByteCursor place = inline_value;
        const std::uint32_t length = U32(place, heap.big_endian);
        const std::uint32_t offset = U32(place, heap.big_endian);
        if (!c.ok()) return;
        const bool in_record = (type & 0xC000) == 0x4000;
        ByteCursor value = inline_value;
        if (!in_record) {
            if (offset > size || length > size - offset) continue;
            value = ByteCursor(heap.bytes.here() + offset, length);
        }
        const std::uint16_t kind = type & 0x3800;
        if ((type & 0x3FFF) == kCapturedTime) {
            const std::uint32_t seconds = U32(value, heap.big_endian);
            if (value.ok()) found.ciff = CameraSeconds(seconds);
        } else if (!in_record && (kind == 0x2800 || kind == 0x3000) && depth < kMaxHeapDepth) {
            FindCapturedTime({value, heap.big_endian}, depth + 1, records, found);
        }
    }
}

// "II" or "MM", the header's length, "HEAP" and the kind of file, then the root heap.
void ReadCiff(ByteCursor segment, Found& found) {
    ByteCursor c = segment;
    const std::string_view order = c.Text(2);
    const bool big_endian = order == "MM";
    if (!c.ok() || (order != "II" && !big_endian)) return;
    const std::uint32_t header = U32(c, big_endian);
    if (c.Text(4) != "HEAP" || !c.ok() || header < 14 || header > segment.remaining()) return;
    ByteCursor root = segment;
    root.Skip(header);
    int records = 0;
    FindCapturedTime({root, big_endian}, 0, records, found);
}

// Olympus' text: "[picture info]" and lines "Name=value", among them "TimeDate=" with seconds
// from 1970 of the camera's clock.
void ReadPictureInfo(std::string_view text, Found& found) {
    if (text.find("[picture info]") == std::string_view::npos) return;
    const std::string_view key = "TimeDate=";
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return;
    std::int64_t seconds = 0;
    std::size_t i = at + key.size();
    const std::size_t first = i;
    for (; i < text.size() && i < first + 11 && text[i] >= '0' && text[i] <= '9'; ++i)
        seconds = seconds * 10 + (text[i] - '0');
    if (i == first) return;
    found.picture_info = CameraSeconds(seconds);
}

// FLIR's thermal cameras: APP1 segments "FLIR\0", a byte, the part's number and the last
// part's, then the parts of an FFF block: "FFF\0", a header whose version (100 and up) tells
// the byte order, and a directory of records, 32 bytes each (type, subtype, version, id,
// offset, length, ...). The camera record holds at 0x384 the shooting time: seconds from 1970
// UTC, milliseconds, and the zone as minutes west of UTC.
std::optional<ShotTime> FlirDate(const std::vector<std::uint8_t>& fff) {
    ByteCursor head(fff.data(), fff.size());
    if (head.Text(4) != std::string_view("FFF\0", 4) || !head.Skip(16)) return std::nullopt;
    ByteCursor version = head;
    const std::uint32_t as_big = version.U32BE();
    const bool big_endian = as_big >= 100 && as_big < 200;
    const std::uint32_t format = U32(head, big_endian);
    const std::uint32_t directory = U32(head, big_endian);
    const std::uint32_t entries = U32(head, big_endian);
    if (!head.ok() || format < 100 || format >= 200 || entries > kMaxFlirEntries ||
        directory > fff.size()) {
        return std::nullopt;
    }
    ByteCursor c(fff.data() + directory, fff.size() - directory);
    for (std::uint32_t i = 0; i < entries && c.remaining() >= 32; ++i) {
        ByteCursor entry = c.Take(32);
        const std::uint16_t type = U16(entry, big_endian);
        entry.Skip(10);  // subtype, version, id
        const std::uint32_t offset = U32(entry, big_endian);
        const std::uint32_t length = U32(entry, big_endian);
        if (type != kFlirCameraInfo || offset > fff.size() || length > fff.size() - offset ||
            length < kFlirDateAt + 10) {
            continue;
        }
        // The record's own byte order: its first value is 2.
        ByteCursor record(fff.data() + offset, length);
        ByteCursor first = record;
        const bool record_big = first.U16BE() == 2;
        record.Skip(kFlirDateAt);
        const std::uint32_t seconds = U32(record, record_big);
        record.Skip(4);  // milliseconds
        const auto west = static_cast<std::int16_t>(U16(record, record_big));
        if (!record.ok() || seconds == 0 || west > 14 * 60 || west < -14 * 60) return std::nullopt;
        const std::int32_t offset_seconds = -west * 60;
        const auto fields = ToUtcTime(std::int64_t{seconds} + offset_seconds);
        if (!fields) return std::nullopt;
        return OffsetShotTime(ClampToExifRanges(*fields), offset_seconds);
    }
    return std::nullopt;
}

}  // namespace

std::optional<ShotTime> ReadJpegOtherDate(ByteSource& file) {
    std::uint8_t start[2];
    if (!file.ReadAt(0, start, 2) || start[0] != 0xFF || start[1] != 0xD8) return std::nullopt;
    Found found;
    std::uint64_t offset = 2;
    std::vector<std::uint8_t> payload;
    for (int n = 0; n < kMaxSegments; ++n) {
        std::uint8_t head[4];
        if (!file.ReadAt(offset, head, sizeof head)) break;
        ByteCursor c(head, sizeof head);
        if (c.U8() != 0xFF) break;
        const std::uint8_t marker = c.U8();
        if (marker == 0xFF) {  // a fill byte before the marker
            ++offset;
            continue;
        }
        if (marker == kStartOfScan || marker == 0xD9) break;
        const std::uint16_t length = c.U16BE();
        if (length < 2) break;
        if ((marker == kApp0 || marker == kApp1 || marker == kApp12) &&
            file.Load(offset + 4, length - 2u, 0xFFFF, payload)) {
            ByteCursor segment(payload.data(), payload.size());
            const std::string_view text(reinterpret_cast<const char*>(payload.data()),
                                        payload.size());
            if (marker == kApp1 && text.substr(0, kExifName.size()) == kExifName && !found.exif) {
                // Behind a JFIF segment the imaging kit's decoder reads it, and it knows no
                // DateTimeDigitized.
                ExifInfo exif;
                const bool read = exif.ParseTiff(payload.data() + kExifName.size(),
                                                 payload.size() - kExifName.size());
                if (read && exif.hasTime) found.exif = ShotTime{exif.time, exif.clock};
                if (!found.maker_note) found.maker_note = exif.makerTime;
            } else if (marker == kApp1 && text.substr(0, kXmpName.size()) == kXmpName) {
                ReadXmp(text.substr(kXmpName.size()), found);
            } else if (marker == kApp1 && text.substr(0, kFlirName.size()) == kFlirName &&
                       text.size() >= 8 && found.flir.size() + text.size() <= kMaxFlirBlock) {
                // The parts come in their order; only the first ones, with the header and the
                // camera record, are needed.
                found.flir.insert(found.flir.end(), payload.begin() + 8, payload.end());
            } else if (marker == kApp0) {
                ReadCiff(segment, found);
            } else if (marker == kApp12) {
                ReadPictureInfo(text, found);
            }
        }
        offset += 2u + length;
    }
    if (found.exif) return found.exif;
    for (const auto& date : found.xmp) {
        if (date) return date;
    }
    if (!found.flir.empty()) {
        if (auto date = FlirDate(found.flir)) return date;
    }
    if (found.maker_note) return found.maker_note;
    if (found.ciff) return found.ciff;
    return found.picture_info;
}

}  // namespace tavio
