#include "naming/riff_info.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "naming/byte_cursor.h"

namespace tavio {
namespace {

constexpr int kMaxChunks = 4096;
constexpr int kMaxDepth = 4;
constexpr std::uint32_t kMaxDateChunk = 256;
constexpr std::uint32_t kMaxNikonTags = 64u << 10;

struct Walk {
    ByteSource& source;
    int chunks = 0;
    std::string date;   // IDIT
    std::string nikon;  // the Nikon tags' date
};

// Nikon's tags: a 16-bit tag and a 16-bit size before each value, little-endian. Tag 0x13 is
// the shooting time, 0x14 the time the file was made, both EXIF date texts.
std::string NikonDate(ByteCursor tags) {
    std::string made;
    while (tags.remaining() >= 4) {
        const std::uint16_t tag = tags.U16LE();
        const std::uint16_t size = tags.U16LE();
        const std::string_view value = tags.Text(size);
        if (!tags.ok()) break;
        const std::string text(value.substr(0, value.find('\0')));
        if (tag == 0x13 && !text.empty()) return text;
        if (tag == 0x14 && made.empty()) made = text;
    }
    return made;
}

// The chunks from `offset` to `end`, descending into the header and information lists.
void WalkChunks(Walk& walk, std::uint64_t offset, std::uint64_t end, int depth) {
    while (walk.date.empty() && offset <= end && end - offset >= 8 && walk.chunks++ < kMaxChunks) {
        std::uint8_t head[12];
        const std::size_t head_size = end - offset >= 12 ? 12 : 8;
        if (!walk.source.ReadAt(offset, head, head_size)) return;
        ByteCursor c(head, head_size);
        const std::string_view id = c.Text(4);
        const std::uint32_t size = c.U32LE();
        const std::uint64_t body = offset + 8;
        if (id == "LIST" && size >= 4 && head_size == 12 && depth < kMaxDepth) {
            // A list cut short (a trimmed file) is walked as far as it goes.
            const std::string_view list = c.Text(4);
            const std::uint64_t stop = std::min<std::uint64_t>(body + size, end);
            if (list == "hdrl" || list == "INFO" || list == "ncdt") {
                WalkChunks(walk, body + 4, stop, depth + 1);
            }
        }
        if (size > end - body) return;  // cut short: nothing further can be found
        if (id == "IDIT" && size <= kMaxDateChunk) {
            std::vector<std::uint8_t> text;
            if (!walk.source.Load(body, size, kMaxDateChunk, text)) return;
            walk.date.assign(text.begin(), text.end());
            walk.date.resize(std::strlen(walk.date.c_str()));  // up to a zero byte
            return;
        }
        if (id == "nctg" && walk.nikon.empty() && size <= kMaxNikonTags) {
            std::vector<std::uint8_t> tags;
            if (walk.source.Load(body, size, kMaxNikonTags, tags)) {
                walk.nikon = NikonDate(ByteCursor(tags.data(), tags.size()));
            }
        }
        offset = body + size + (size & 1);  // chunks are padded to an even length
    }
}

}  // namespace

std::string ReadRiffDate(ByteSource& source) {
    std::uint8_t head[12];
    if (source.Size() < 12 || !source.ReadAt(0, head, sizeof head)) return {};
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "AVI ", 4) != 0) return {};
    ByteCursor c(head + 4, 4);
    const std::uint64_t end = std::min<std::uint64_t>(8 + std::uint64_t{c.U32LE()}, source.Size());
    Walk walk{source, 0, {}, {}};
    WalkChunks(walk, 12, end, 0);
    return walk.date.empty() ? walk.nikon : walk.date;
}

}  // namespace tavio
