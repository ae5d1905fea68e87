#include "naming/iso_media.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "naming/byte_cursor.h"
#include "naming/xmp_text.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

constexpr std::uint32_t FourCC(const char (&name)[5]) {
    return (std::uint32_t{static_cast<unsigned char>(name[0])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(name[1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(name[2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(name[3])};
}

constexpr std::uint32_t kMoov = FourCC("moov");
constexpr std::uint32_t kMeta = FourCC("meta");
constexpr std::uint32_t kUuid = FourCC("uuid");
constexpr std::uint32_t kMvhd = FourCC("mvhd");
constexpr std::uint32_t kUdta = FourCC("udta");
constexpr std::uint32_t kKeys = FourCC("keys");
constexpr std::uint32_t kIlst = FourCC("ilst");
constexpr std::uint32_t kData = FourCC("data");
constexpr std::uint32_t kHdlr = FourCC("hdlr");
constexpr std::uint32_t kXmp = FourCC("XMP_");
constexpr std::uint32_t kDay = FourCC(
    "\xA9"
    "day");
constexpr std::uint32_t kMak = FourCC(
    "\xA9"
    "mak");
constexpr std::uint32_t kMod = FourCC(
    "\xA9"
    "mod");
constexpr std::uint32_t kDate = FourCC("date");
constexpr std::uint32_t kXml = FourCC("xml ");
constexpr std::uint32_t kTrak = FourCC("trak");
constexpr std::uint32_t kMdia = FourCC("mdia");
constexpr std::uint32_t kMinf = FourCC("minf");
constexpr std::uint32_t kStbl = FourCC("stbl");
constexpr std::uint32_t kStsd = FourCC("stsd");
constexpr std::uint32_t kStco = FourCC("stco");
constexpr std::uint32_t kCo64 = FourCC("co64");
constexpr std::uint32_t kStsz = FourCC("stsz");
constexpr std::uint32_t kGpmd = FourCC("gpmd");
constexpr std::uint32_t kDevc = FourCC("DEVC");
constexpr std::uint32_t kStrm = FourCC("STRM");
constexpr std::uint32_t kGpsu = FourCC("GPSU");
constexpr std::uint32_t kGps9 = FourCC("GPS9");
constexpr std::uint32_t kScal = FourCC("SCAL");
constexpr std::uint32_t kIinf = FourCC("iinf");
constexpr std::uint32_t kInfe = FourCC("infe");
constexpr std::uint32_t kIloc = FourCC("iloc");
constexpr std::uint32_t kIdat = FourCC("idat");
constexpr std::uint32_t kExif = FourCC("Exif");
constexpr std::uint32_t kCmt1 = FourCC("CMT1");
constexpr std::uint32_t kCmt2 = FourCC("CMT2");

// The XMP packet's box and Canon's metadata box in a CR3.
constexpr std::uint8_t kXmpUuid[16] = {0xBE, 0x7A, 0xCF, 0xCB, 0x97, 0xA9, 0x42, 0xE8,
                                       0x9C, 0x71, 0x99, 0x94, 0x91, 0xE3, 0xAF, 0xAC};
constexpr std::uint8_t kCanonUuid[16] = {0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0,
                                         0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48};

// How much of a box is loaded into memory: a movie's "moov" of hours of video stays below.
constexpr std::uint64_t kMaxLoadedBox = 32u << 20;
constexpr std::uint64_t kMaxExifItem = 4u << 20;
constexpr int kMaxTopBoxes = 4096;
// How much of a GPMF track's first sample is read for its first GPS time: the device's and
// the streams' descriptions come first, GPS5 data after it.
constexpr std::uint64_t kMaxGpmfRead = 256u << 10;
constexpr int kMaxGpmfDepth = 4;

// Where a GPMF track's first sample lies.
struct GpmfSample {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct Box {
    std::uint32_t type = 0;
    ByteCursor body;
};

// The next box of a cursor; nothing at the end or when its size does not fit what is left.
std::optional<Box> NextBox(ByteCursor& in) {
    if (in.remaining() < 8) return std::nullopt;
    std::uint64_t size = in.U32BE();
    const std::uint32_t type = in.U32BE();
    std::uint64_t header = 8;
    if (size == 1) {
        size = in.U64BE();
        header = 16;
    } else if (size == 0) {
        size = in.remaining() + header;
    }
    if (!in.ok() || size < header) return std::nullopt;
    ByteCursor body = in.Take(size - header);
    if (!body.ok()) return std::nullopt;
    return Box{type, body};
}

bool StartsWith(const ByteCursor& c, const std::uint8_t (&uuid)[16]) {
    return c.remaining() >= 16 && std::memcmp(c.here(), uuid, 16) == 0;
}

std::string_view AsText(ByteCursor c) {
    return c.Text(c.remaining());
}

void SetOnce(std::string& field, std::string_view value) {
    // A text ends at its first zero byte.
    value = value.substr(0, value.find('\0'));
    if (field.empty()) field = std::string(value);
}

void ReadXmp(std::string_view packet, IsoMediaFacts& facts) {
    // "xap" is the prefix of older packets.
    SetOnce(facts.xmp_create_date, XmpProperty(packet, "xmp:CreateDate"));
    SetOnce(facts.xmp_create_date, XmpProperty(packet, "xap:CreateDate"));
}

// The UTF-8 text of a "data" box (type indicator 1); other types give nothing.
std::optional<std::string_view> DataText(ByteCursor body) {
    while (auto box = NextBox(body)) {
        if (box->type != kData) continue;
        const std::uint32_t type = box->body.U32BE() & 0xFFFFFF;
        box->body.U32BE();  // locale
        if (!box->body.ok() || type != 1) return std::nullopt;
        return AsText(box->body);
    }
    return std::nullopt;
}

// A user-data text: iTunes style (a "data" box inside) or QuickTime style (length, language,
// text).
std::optional<std::string_view> UserDataText(ByteCursor body) {
    if (body.remaining() >= 8 && std::memcmp(body.here() + 4, "data", 4) == 0) {
        return DataText(body);
    }
    const std::uint16_t length = body.U16BE();
    body.U16BE();  // language
    const std::string_view text = body.Text(length);
    if (!body.ok()) return std::nullopt;
    return text;
}

// A camera's XML description of its clip in a metadata box's "xml " box (Sony's cameras):
// <CreationDate value="2019-03-24T15:50:01+09:00"/>, the date with the zone the camera was set
// to.
void ReadClipXml(ByteCursor body, IsoMediaFacts& facts) {
    body.Skip(4);  // version, flags
    const std::string_view xml = AsText(body);
    const std::size_t element = xml.find("<CreationDate ");
    if (element == std::string_view::npos) return;
    const std::string_view attribute = "value=\"";
    const std::size_t close = xml.find('>', element);
    const std::size_t at = xml.substr(0, close).find(attribute, element);
    if (at == std::string_view::npos) return;
    const std::size_t from = at + attribute.size();
    const std::size_t end = xml.find('"', from);
    if (end == std::string_view::npos) return;
    SetOnce(facts.clip_creation_date, xml.substr(from, end - from));
}

// A user-data "date" as phones write it: the bare text, a QuickTime-style text, or the text of
// a full box (with a language before it): the text starts at its year's first digit.
std::string_view DateBoxText(ByteCursor body) {
    const std::string_view all = AsText(body);
    for (const std::size_t skip : {0, 4, 6}) {
        if (all.size() < skip + 4) break;
        const std::string_view text = all.substr(skip);
        if (text.substr(0, 4).find_first_not_of("0123456789") == std::string_view::npos)
            return text;
    }
    return {};
}

void TakeUserText(std::uint32_t type, std::string_view text, IsoMediaFacts& facts) {
    if (type == kDay) SetOnce(facts.user_data_day, text);
    if (type == kDate) SetOnce(facts.user_data_date, text);
    if (type == kMak) SetOnce(facts.make, text);
    if (type == kMod) SetOnce(facts.model, text);
}

// A metadata box: the QuickTime kind (keys and a list of values by key index) or the iTunes
// kind (a list of values by their box type). QuickTime's is no full box; ISO's has 4 bytes of
// version and flags before its children.
void ParseMetadata(ByteCursor body, IsoMediaFacts& facts) {
    if (!(body.remaining() >= 8 && std::memcmp(body.here() + 4, "hdlr", 4) == 0)) body.Skip(4);
    std::vector<std::string_view> keys;
    std::vector<std::pair<std::uint32_t, std::string_view>> values;
    while (auto box = NextBox(body)) {
        if (box->type == kKeys) {
            box->body.Skip(4);  // version, flags
            const std::uint32_t count = box->body.U32BE();
            for (std::uint32_t i = 0; i < count && box->body.ok(); ++i) {
                const std::uint32_t size = box->body.U32BE();
                box->body.U32BE();  // namespace, "mdta"
                if (size < 8) break;
                const std::string_view key = box->body.Text(size - 8);
                if (!box->body.ok()) break;
                keys.push_back(key);
            }
        } else if (box->type == kXml) {
            ReadClipXml(box->body, facts);
        } else if (box->type == kIlst) {
            while (auto item = NextBox(box->body)) {
                if (const auto text = DataText(item->body)) values.emplace_back(item->type, *text);
            }
        }
    }
    for (const auto& [type, text] : values) {
        // An item's type is the index of its key, counted from 1, where there are keys.
        if (type >= 1 && type <= keys.size()) {
            const std::string_view key = keys[type - 1];
            if (key == "com.apple.quicktime.creationdate") SetOnce(facts.keys_creation_date, text);
            if (key == "com.apple.quicktime.make") SetOnce(facts.make, text);
            if (key == "com.apple.quicktime.model") SetOnce(facts.model, text);
            if (key == "com.samsung.android.utc_offset") SetOnce(facts.zone_offset, text);
        } else {
            TakeUserText(type, text, facts);
        }
    }
}

void ParseUserData(ByteCursor body, IsoMediaFacts& facts) {
    while (auto box = NextBox(body)) {
        if (box->type == kMeta) {
            ParseMetadata(box->body, facts);
        } else if (box->type == kXmp) {
            ReadXmp(AsText(box->body), facts);
        } else if (box->type == kDay || box->type == kMak || box->type == kMod) {
            if (const auto text = UserDataText(box->body)) TakeUserText(box->type, *text, facts);
        } else if (box->type == kDate) {
            TakeUserText(kDate, DateBoxText(box->body), facts);
        }
    }
}

void ParseMovieHeader(ByteCursor body, IsoMediaFacts& facts) {
    const std::uint8_t version = body.U8();
    body.Skip(3);  // flags
    std::uint64_t created = 0;
    std::uint64_t duration = 0;
    std::uint32_t scale = 0;
    if (version == 1) {
        created = body.U64BE();
        body.U64BE();  // modified
        scale = body.U32BE();
        duration = body.U64BE();
    } else {
        created = body.U32BE();
        body.U32BE();
        scale = body.U32BE();
        duration = body.U32BE();
    }
    if (!body.ok()) return;
    facts.header_creation = created;
    facts.duration_seconds = scale ? duration / scale : 0;
}

// Canon's box in a CR3's "moov": boxes of TIFF blocks.
void ParseCanonBox(ByteCursor body, IsoMediaFacts& facts) {
    body.Skip(16);
    while (auto box = NextBox(body)) {
        const std::uint8_t* at = box->body.here();
        const std::size_t size = box->body.remaining();
        if (box->type == kCmt1 && facts.tiff.empty()) facts.tiff.assign(at, at + size);
        if (box->type == kCmt2 && facts.exif_directory.empty()) {
            facts.exif_directory.assign(at, at + size);
        }
    }
}

// The boxes on the way from a track to its sample tables: media, media information, sample
// table.
std::optional<ByteCursor> Child(ByteCursor body, std::uint32_t type) {
    while (auto box = NextBox(body)) {
        if (box->type == type) return box->body;
    }
    return std::nullopt;
}

// A track whose sample description is "gpmd" (GPMF telemetry): where its first sample lies.
std::optional<GpmfSample> GpmfTrack(ByteCursor track) {
    auto media = Child(track, kMdia);
    if (!media) return std::nullopt;
    auto information = Child(*media, kMinf);
    if (!information) return std::nullopt;
    auto table = Child(*information, kStbl);
    if (!table) return std::nullopt;
    bool gpmd = false;
    std::optional<std::uint64_t> offset;
    std::optional<std::uint64_t> size;
    while (auto box = NextBox(*table)) {
        ByteCursor c = box->body;
        c.Skip(4);  // version, flags
        if (box->type == kStsd) {
            const std::uint32_t entries = c.U32BE();
            c.U32BE();  // the first entry's size
            gpmd = c.ok() && entries >= 1 && c.U32BE() == kGpmd && c.ok();
        } else if (box->type == kStco || box->type == kCo64) {
            const std::uint32_t chunks = c.U32BE();
            const std::uint64_t first = box->type == kStco ? c.U32BE() : c.U64BE();
            if (c.ok() && chunks >= 1) offset = first;
        } else if (box->type == kStsz) {
            const std::uint32_t every = c.U32BE();
            const std::uint32_t samples = c.U32BE();
            const std::uint32_t first = every != 0 ? every : c.U32BE();
            if (c.ok() && samples >= 1) size = first;
        }
    }
    if (!gpmd || !offset || !size) return std::nullopt;
    return GpmfSample{*offset, *size};
}

void ParseMovie(ByteCursor body, IsoMediaFacts& facts, std::optional<GpmfSample>& gpmf) {
    while (auto box = NextBox(body)) {
        switch (box->type) {
            case kMvhd:
                ParseMovieHeader(box->body, facts);
                break;
            case kUdta:
                ParseUserData(box->body, facts);
                break;
            case kMeta:
                ParseMetadata(box->body, facts);
                break;
            case kTrak:
                if (!gpmf) gpmf = GpmfTrack(box->body);
                break;
            case kUuid:
                if (StartsWith(box->body, kCanonUuid)) ParseCanonBox(box->body, facts);
                if (StartsWith(box->body, kXmpUuid)) {
                    box->body.Skip(16);
                    ReadXmp(AsText(box->body), facts);
                }
                break;
            default:
                break;
        }
    }
}

// Reads a big-endian unsigned value of 0, 4 or 8 bytes, as the item locations give them.
std::uint64_t SizedValue(ByteCursor& c, unsigned size) {
    if (size == 4) return c.U32BE();
    if (size == 8) return c.U64BE();
    if (size != 0) c.Skip(~std::uint64_t{0});  // no other size exists: fail the cursor
    return 0;
}

struct ItemPlace {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool in_idat = false;  // construction method 1: offset into the "idat" box
};

// Where item `id` lies, from an item location box.
std::optional<ItemPlace> ItemLocation(ByteCursor body, std::uint32_t id) {
    const std::uint8_t version = body.U8();
    body.Skip(3);
    const std::uint8_t sizes = body.U8();
    const std::uint8_t more = body.U8();
    const unsigned offset_size = sizes >> 4, length_size = sizes & 15;
    const unsigned base_size = more >> 4, index_size = version >= 1 ? (more & 15) : 0;
    const std::uint32_t count = version < 2 ? body.U16BE() : body.U32BE();
    // Extents of no bytes at all locate nothing, and a walk over 65535 of them for each of
    // millions of items would never end.
    if (offset_size + length_size + index_size == 0) return std::nullopt;
    for (std::uint32_t i = 0; i < count && body.ok(); ++i) {
        const std::uint32_t item = version < 2 ? body.U16BE() : body.U32BE();
        unsigned method = 0;
        if (version >= 1) method = body.U16BE() & 15;
        body.U16BE();  // data reference index
        const std::uint64_t base = SizedValue(body, base_size);
        const std::uint16_t extents = body.U16BE();
        ItemPlace place;
        for (std::uint16_t e = 0; e < extents && body.ok(); ++e) {
            SizedValue(body, index_size);
            const std::uint64_t offset = SizedValue(body, offset_size);
            const std::uint64_t length = SizedValue(body, length_size);
            if (e == 0) {
                if (offset > std::numeric_limits<std::uint64_t>::max() - base) return std::nullopt;
                place.offset = base + offset;
                place.length = length;
            }
        }
        if (!body.ok()) return std::nullopt;
        if (item == id && extents > 0 && method <= 1) {
            place.in_idat = method == 1;
            return place;
        }
    }
    return std::nullopt;
}

// The id of the first item of type "Exif" in an item information box.
std::optional<std::uint32_t> ExifItemId(ByteCursor body) {
    const std::uint8_t version = body.U8();
    body.Skip(3);
    body.Skip(version == 0 ? 2 : 4);  // entry count: the boxes themselves are walked
    while (auto box = NextBox(body)) {
        if (box->type != kInfe) continue;
        const std::uint8_t infe_version = box->body.U8();
        box->body.Skip(3);
        if (infe_version < 2) continue;
        const std::uint32_t id = infe_version == 2 ? box->body.U16BE() : box->body.U32BE();
        box->body.U16BE();  // protection index
        const std::uint32_t type = box->body.U32BE();
        if (box->body.ok() && type == kExif) return id;
    }
    return std::nullopt;
}

// A HEIF file's top-level metadata box: its Exif item, read from the file.
void ParseItemMetadata(ByteCursor body, std::uint64_t body_start, ByteSource& source,
                       IsoMediaFacts& facts) {
    const std::uint8_t* start = body.here();
    body.Skip(4);
    const ByteCursor children = body;
    std::optional<std::uint32_t> id;
    for (ByteCursor c = children; auto box = NextBox(c);) {
        if (box->type == kIinf) id = ExifItemId(box->body);
        if (box->type == kXml) ReadClipXml(box->body, facts);
    }
    if (!id) return;
    std::optional<ItemPlace> place;
    std::optional<std::uint64_t> idat;
    for (ByteCursor c = children; auto box = NextBox(c);) {
        if (box->type == kIloc) place = ItemLocation(box->body, *id);
        // The idat box's bytes, as an offset into the file.
        if (box->type == kIdat) idat = body_start + (box->body.here() - start);
    }
    if (!place) return;
    std::uint64_t offset = place->offset;
    if (place->in_idat) {
        if (!idat || offset > std::numeric_limits<std::uint64_t>::max() - *idat) return;
        offset += *idat;
    }
    std::vector<std::uint8_t> item;
    if (!source.Load(offset, place->length, kMaxExifItem, item)) return;
    // The item begins with the offset of its TIFF header from the end of that field.
    ByteCursor c(item.data(), item.size());
    const std::uint32_t tiff = c.U32BE();
    if (!c.ok() || !c.Skip(tiff)) return;
    facts.tiff.assign(c.here(), c.here() + c.remaining());
}

// A GPS9 record of newer action cameras: latitude, longitude, altitude, two speeds, the days
// since 2000-01-01 and the seconds since midnight (each a 32-bit value over its scale), then
// the dilution of precision and the fix (0: none) as 16-bit values. Its UTC time as GPSU's
// text.
std::string Gps9Time(ByteCursor value, const std::vector<std::uint32_t>& scale) {
    std::int64_t fields[7] = {};
    for (std::int64_t& f : fields)
        f = static_cast<std::int32_t>(value.U32BE());
    value.U16BE();  // precision
    const std::uint16_t fix = value.U16BE();
    const std::uint32_t day_scale = scale.size() == 9 ? scale[5] : 1;
    const std::uint32_t second_scale = scale.size() == 9 ? scale[6] : 1000;
    if (!value.ok() || fix == 0 || day_scale == 0 || second_scale == 0) return {};
    const std::int64_t days = fields[5] / day_scale;
    const std::int64_t seconds = fields[6] / second_scale;
    if (days < 0 || days > 36500 || seconds < 0 || seconds >= 86400) return {};
    constexpr std::int64_t k2000 = 946684800;
    const auto t = ToUtcTime(k2000 + days * 86400 + seconds);
    if (!t) return {};
    char text[24];
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d.000", t->year % 100, t->month,
                  t->day, t->hour, t->minute, t->second);
    return text;
}

// GPMF's key-length-value records: a key, a type (0: records nested inside), the size of one
// value and their count; each record padded to four bytes. The first GPSU, a UTC time, or the
// time of the first GPS9 record.
void FindGpsTime(ByteCursor in, int depth, std::string& out) {
    std::vector<std::uint32_t> scale;  // the stream's SCAL, for GPS9
    while (out.empty() && in.remaining() >= 8) {
        const std::uint32_t key = in.U32BE();
        const std::uint8_t type = in.U8();
        const std::uint8_t size = in.U8();
        const std::uint16_t count = in.U16BE();
        const std::uint64_t length = std::uint64_t{size} * count;
        ByteCursor value = in.Take(length);
        in.Skip((4 - length % 4) % 4);
        if (!value.ok()) return;
        if (type == 0 && (key == kDevc || key == kStrm) && depth < kMaxGpmfDepth) {
            FindGpsTime(value, depth + 1, out);
        } else if (key == kGpsu && type == 'U' && length >= 16) {
            out = std::string(value.Text(16));
        } else if (key == kScal && (type == 'l' || type == 'L') && size == 4 && count == 9) {
            scale.clear();
            for (int i = 0; i < 9; ++i)
                scale.push_back(value.U32BE());
        } else if (key == kGps9 && type == '?' && size == 32 && count >= 1) {
            out = Gps9Time(value.Take(32), scale);
        }
    }
}

}  // namespace

IsoMediaFacts ReadIsoMedia(ByteSource& source) {
    IsoMediaFacts facts;
    const std::uint64_t total = source.Size();
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> loaded;
    std::optional<GpmfSample> gpmf;
    for (int n = 0; n < kMaxTopBoxes && total - offset >= 8; ++n) {
        std::uint8_t head[16] = {};
        const std::size_t head_size = total - offset >= 16 ? 16 : 8;
        if (!source.ReadAt(offset, head, head_size)) break;
        ByteCursor c(head, head_size);
        std::uint64_t size = c.U32BE();
        const std::uint32_t type = c.U32BE();
        std::uint64_t header = 8;
        if (size == 1) {
            size = c.U64BE();
            header = 16;
        } else if (size == 0) {
            size = total - offset;
        }
        if (!c.ok() || size < header) break;
        // A box cut short (a trimmed or unfinished file) is read as far as it goes, and so is
        // one too large to load whole: the movie header comes first in it.
        const std::uint64_t present = std::min(size, total - offset);
        if (type == kMoov || type == kMeta || type == kUuid) {
            const std::uint64_t body_start = offset + header;
            const std::uint64_t body_size = std::min(present - header, kMaxLoadedBox);
            if (source.Load(body_start, body_size, kMaxLoadedBox, loaded)) {
                ByteCursor body(loaded.data(), loaded.size());
                if (type == kMoov) ParseMovie(body, facts, gpmf);
                if (type == kMeta) ParseItemMetadata(body, body_start, source, facts);
                if (type == kUuid && StartsWith(body, kXmpUuid)) {
                    body.Skip(16);
                    ReadXmp(AsText(body), facts);
                }
            }
        }
        if (present < size) break;
        offset += size;
    }
    if (gpmf && gpmf->offset < total) {
        const std::uint64_t size = std::min({gpmf->size, total - gpmf->offset, kMaxGpmfRead});
        if (source.Load(gpmf->offset, size, kMaxGpmfRead, loaded)) {
            FindGpsTime(ByteCursor(loaded.data(), loaded.size()), 0, facts.gps_utc);
        }
    }
    return facts;
}

}  // namespace tavio
