#include "imaging/jpeg_trailer.h"

#include <cstring>
#include <limits>

namespace tavio {

namespace {

// A span of untrusted bytes read at offsets that are checked first: a read that does not fit
// fails the span and answers 0, so a caller checks `ok` once after a few reads.
class CheckedBytes {
public:
    CheckedBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }
    std::size_t size() const { return m_size; }
    bool Has(std::size_t at, std::size_t count) const {
        return at <= m_size && count <= m_size - at;
    }
    std::uint8_t U8(std::size_t at) { return Has(at, 1) ? m_data[at] : Failed(); }
    std::uint16_t U16(std::size_t at, bool big) {
        if (!Has(at, 2)) return Failed();
        const std::uint8_t* p = m_data + at;
        return static_cast<std::uint16_t>(big ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
    }
    std::uint32_t U32(std::size_t at, bool big) {
        if (!Has(at, 4)) return Failed();
        const std::uint8_t* p = m_data + at;
        return big ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                         std::uint32_t{p[2]} << 8 | p[3]
                   : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                         std::uint32_t{p[1]} << 8 | p[0];
    }
    bool Equals(std::size_t at, const char* text, std::size_t count) {
        if (!Has(at, count)) return Failed() != 0;
        return std::memcmp(m_data + at, text, count) == 0;
    }
    // The offset of the next 0xFF byte from `at` on, or size() when there is none.
    std::size_t NextFF(std::size_t at) const {
        if (at >= m_size) return m_size;
        const void* p = std::memchr(m_data + at, 0xFF, m_size - at);
        return p ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(p) - m_data) : m_size;
    }

private:
    std::uint8_t Failed() {
        m_ok = false;
        return 0;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    bool m_ok = true;
};

constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp2 = 0xE2;
constexpr std::uint16_t kMpEntryTag = 0xB002;
constexpr std::uint16_t kTypeUndefined = 7;
constexpr std::size_t kMpEntrySize = 16;

bool IsStandAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The multi-picture index of a JPEG's first picture, from its APP2 "MPF" segment.
struct MpfIndex {
    bool found = false;
    bool readable = false;
    std::size_t base = 0;  // file offset of its header, from which its offsets count
    bool big_endian = false;
    std::size_t entries = 0;  // file offset of the first 16-byte entry
    std::size_t count = 0;
};

// Reads the index in the segment whose payload spans [start, end) of the file.
MpfIndex ReadMpfSegment(CheckedBytes& b, std::size_t start, std::size_t end) {
    MpfIndex index;
    index.found = true;
    index.base = start + 4;
    const bool big = b.Equals(index.base, "MM", 2);
    if (!big && !b.Equals(index.base, "II", 2)) return index;
    index.big_endian = big;
    if (b.U16(index.base + 2, big) != 42) return index;
    const std::size_t segment = end - index.base;  // the index's offsets stay in the segment
    const std::uint32_t ifd = b.U32(index.base + 4, big);
    if (!b.ok() || ifd > segment || segment - ifd < 2) return index;
    const std::uint16_t tags = b.U16(index.base + ifd, big);
    if ((segment - ifd - 2) / 12 < tags) return index;
    for (std::uint16_t t = 0; t < tags; ++t) {
        const std::size_t entry = index.base + ifd + 2 + std::size_t{12} * t;
        if (b.U16(entry, big) != kMpEntryTag) continue;
        const std::uint32_t bytes = b.U32(entry + 4, big);
        const std::uint32_t at = b.U32(entry + 8, big);
        if (b.U16(entry + 2, big) != kTypeUndefined || bytes % kMpEntrySize != 0 || at > segment ||
            bytes > segment - at)
            return index;
        index.entries = index.base + at;
        index.count = bytes / kMpEntrySize;
        break;
    }
    index.readable = b.ok();
    return index;
}

// Finds the index among the segments before the first scan.
MpfIndex FindMpfIndex(const std::uint8_t* data, std::size_t size) {
    CheckedBytes b(data, size);
    std::size_t pos = 2;
    while (b.Has(pos, 4) && b.U8(pos) == 0xFF) {
        const std::uint8_t marker = b.U8(pos + 1);
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (IsStandAlone(marker)) {
            pos += 2;
            continue;
        }
        if (marker == kEndOfImage || marker == kStartOfScan) break;
        const std::size_t length = b.U16(pos + 2, true);
        if (length < 2 || !b.Has(pos + 2, length)) break;
        const std::size_t start = pos + 4;
        const std::size_t end = pos + 2 + length;
        if (marker == kApp2 && end - start >= 4 && b.Equals(start, "MPF\0", 4))
            return ReadMpfSegment(b, start, end);
        pos = end;
    }
    return {};
}

void Put32(std::uint8_t* p, std::uint32_t v, bool big) {
    for (int k = 0; k < 4; ++k) {
        const int shift = big ? 24 - 8 * k : 8 * k;
        p[k] = static_cast<std::uint8_t>(v >> shift);
    }
}

bool Refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::optional<std::size_t> JpegPictureEnd(const std::uint8_t* data, std::size_t size) {
    CheckedBytes b(data, size);
    if (b.U8(0) != 0xFF || b.U8(1) != 0xD8 || !b.ok()) return std::nullopt;
    std::size_t pos = 2;
    for (;;) {
        if (b.U8(pos) != 0xFF || !b.ok()) return std::nullopt;  // a marker must stand here
        const std::uint8_t marker = b.U8(pos + 1);
        if (!b.ok()) return std::nullopt;
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == kEndOfImage) return pos;
        if (IsStandAlone(marker)) continue;
        const std::size_t length = b.U16(pos, true);
        if (!b.ok() || length < 2 || !b.Has(pos, length)) return std::nullopt;
        pos += length;
        if (marker != kStartOfScan) continue;
        // Coded data up to the next marker: 0xFF 0x00 is a coded 0xFF, restart markers belong
        // to the scan, and fill bytes may precede the marker that ends it.
        for (;;) {
            pos = b.NextFF(pos);
            const std::uint8_t next = b.U8(pos + 1);
            if (!b.ok()) return std::nullopt;
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
            } else if (next == 0xFF) {
                ++pos;
            } else {
                break;
            }
        }
    }
}

bool MoveMpfIndex(const std::uint8_t* original, std::size_t original_size, std::size_t original_end,
                  std::uint8_t* picture_data, std::size_t picture_size, std::string* error) {
    if (original_end > original_size) return Refuse(error, "the picture ends past the file");
    struct {
        std::uint8_t* data() const { return d; }
        std::size_t size() const { return n; }
        std::uint8_t* d;
        std::size_t n;
    } picture{picture_data, picture_size};
    const MpfIndex old_index = FindMpfIndex(original, original_end);
    // The index's new values, checked all before any is written.
    struct Patch {
        std::size_t at;
        std::uint32_t value;
    };
    std::vector<Patch> patches;
    MpfIndex index;
    if (old_index.found) {
        if (!old_index.readable) return Refuse(error, "its multi-picture index cannot be read");
        index = FindMpfIndex(picture.data(), picture.size());
        if (!index.found || !index.readable || index.count != old_index.count)
            return Refuse(error, "the new picture did not keep its multi-picture index");
        CheckedBytes old_bytes(original, original_size);
        for (std::size_t i = 0; i < index.count; ++i) {
            const std::size_t old_entry = old_index.entries + kMpEntrySize * i;
            const std::size_t entry = index.entries + kMpEntrySize * i;
            const std::uint32_t size = old_bytes.U32(old_entry + 4, old_index.big_endian);
            const std::uint32_t offset = old_bytes.U32(old_entry + 8, old_index.big_endian);
            if (!old_bytes.ok()) return Refuse(error, "its multi-picture index cannot be read");
            if (i == 0) {
                // The first picture itself, which starts the file.
                if (offset != 0)
                    return Refuse(error, "its multi-picture index does not start with it");
                if (picture.size() > std::numeric_limits<std::uint32_t>::max())
                    return Refuse(error, "the new picture is too large for its index");
                patches.push_back({entry + 4, static_cast<std::uint32_t>(picture.size())});
                continue;
            }
            if (offset == 0 && size == 0) continue;  // an entry without a picture
            const std::size_t at = old_index.base + offset;
            if (at < original_end)
                return Refuse(error, "its multi-picture index points into the first picture");
            if (at > original_size || size > original_size - at)
                return Refuse(error, "its multi-picture index points past the end of the file");
            const std::size_t moved = at - original_end + picture.size();
            if (moved < index.base ||
                moved - index.base > std::numeric_limits<std::uint32_t>::max())
                return Refuse(error, "its further pictures cannot be indexed after the new one");
            patches.push_back({entry + 8, static_cast<std::uint32_t>(moved - index.base)});
        }
    }
    for (const Patch& p : patches)
        Put32(picture.data() + p.at, p.value, index.big_endian);
    return true;
}

bool CarryTrailer(const std::uint8_t* original, std::size_t original_size, std::size_t original_end,
                  std::vector<std::uint8_t>& picture, std::string* error) {
    if (!MoveMpfIndex(original, original_size, original_end, picture.data(), picture.size(), error))
        return false;
    picture.insert(picture.end(), original + original_end, original + original_size);
    return true;
}
}  // namespace tavio
