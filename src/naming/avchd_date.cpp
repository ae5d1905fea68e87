#include "naming/avchd_date.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "naming/byte_cursor.h"

namespace tavio {
namespace {

constexpr std::uint64_t kScanned = 4u << 20;
constexpr std::size_t kCollected = 2048;  // enough for the largest MDPM block (255 entries)

// The user data's identifier that precedes "MDPM".
constexpr std::uint8_t kMdpmId[20] = {0x17, 0xEE, 0x8C, 0x60, 0xF8, 0x4D, 0x11, 0xD9, 0x8C, 0xD6,
                                      0x08, 0x00, 0x20, 0x0C, 0x9A, 0x66, 'M',  'D',  'P',  'M'};

// A packet's payload, or nothing for a packet that is no transport packet.
std::optional<ByteCursor> Payload(const std::uint8_t* packet) {
    if (packet[0] != 0x47) return std::nullopt;
    ByteCursor c(packet + 4, 184);
    const unsigned control = (packet[3] >> 4) & 3;
    if ((control & 1) == 0) return ByteCursor();
    if (control == 3) c.Skip(c.U8());
    if (!c.ok()) return ByteCursor();  // an adaptation field that fills the packet
    return c;
}

unsigned Pid(const std::uint8_t* packet) {
    return ((packet[1] & 0x1Fu) << 8) | packet[2];
}

// Two decimal digits in one byte; nothing when a half is no digit.
std::optional<int> Bcd(std::uint8_t b) {
    if ((b >> 4) > 9 || (b & 15) > 9) return std::nullopt;
    return (b >> 4) * 10 + (b & 15);
}

// Drops the bytes that the video stream inserts after two zero bytes (00 00 03).
std::vector<std::uint8_t> WithoutEmulation(const std::vector<std::uint8_t>& in) {
    std::vector<std::uint8_t> out;
    out.reserve(in.size());
    int zeros = 0;
    for (std::uint8_t b : in) {
        if (zeros >= 2 && b == 3) {
            zeros = 0;
            continue;
        }
        zeros = b == 0 ? zeros + 1 : 0;
        out.push_back(b);
    }
    return out;
}

std::optional<DateText> ParseMdpm(const std::vector<std::uint8_t>& bytes) {
    ByteCursor c(bytes.data(), bytes.size());
    const std::uint8_t count = c.U8();
    std::optional<std::uint32_t> date_part, time_part;
    for (unsigned i = 0; i < count && c.ok(); ++i) {
        const std::uint8_t tag = c.U8();
        const std::uint32_t value = c.U32BE();
        if (!c.ok()) break;
        if (tag == 0x18 && !date_part) date_part = value;
        if (tag == 0x19 && !time_part) time_part = value;
    }
    if (!date_part || !time_part) return std::nullopt;
    const std::uint8_t zone = *date_part >> 24;
    const auto century = Bcd((*date_part >> 16) & 0xFF), year = Bcd((*date_part >> 8) & 0xFF);
    const auto month = Bcd(*date_part & 0xFF), day = Bcd(*time_part >> 24);
    const auto hour = Bcd((*time_part >> 16) & 0xFF), minute = Bcd((*time_part >> 8) & 0xFF);
    const auto second = Bcd(*time_part & 0xFF);
    if (!century || !year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*century == 0 && *year == 0 && *month == 0 && *day == 0) return std::nullopt;
    DateText date;
    date.fields.year = std::max(*century * 100 + *year, 1971);
    date.fields.month = std::clamp(*month, 1, 12);
    date.fields.day = std::clamp(*day, 1, 31);
    date.fields.hour = std::min(*hour, 23);
    date.fields.minute = std::min(*minute, 59);
    date.fields.second = std::min(*second, 59);
    // The zone byte: 0x20 west of UTC, bits 1-4 the hours, 0x01 half an hour, 0x40 daylight
    // saving (one hour more); 0x80 set says there is none, and so does an offset no zone has.
    std::int32_t offset = ((zone >> 1) & 15) * 3600 + (zone & 1) * 1800;
    if (zone & 0x40) offset += 3600;
    if ((zone & 0x80) == 0 && offset <= 14 * 3600) {
        date.zone = DateText::kOffset;
        date.offset_seconds = (zone & 0x20) ? -offset : offset;
    }
    return date;
}

}  // namespace

std::optional<DateText> ReadAvchdDate(ByteSource& source) {
    const std::uint64_t size = std::min(source.Size(), kScanned);
    std::vector<std::uint8_t> head;
    if (size < 192 || !source.Load(0, size, kScanned, head)) return std::nullopt;
    // MTS files have 192-byte packets (a 4-byte time code first), TS files 188-byte ones.
    std::size_t start = 0, step = 188;
    if (head[0] != 0x47 && head[4] == 0x47) {
        start = 4;
        step = 192;
    }
    std::vector<std::uint8_t> collected;
    std::optional<unsigned> pid;
    for (std::size_t at = start; at + 188 <= head.size(); at += step) {
        const std::uint8_t* packet = head.data() + at;
        const auto payload = Payload(packet);
        if (!payload) return std::nullopt;  // lost the packet rhythm: not a stream we know
        if (payload->remaining() == 0) continue;
        if (!pid) {
            const std::uint8_t* p = payload->here();
            const std::uint8_t* end = p + payload->remaining();
            const std::uint8_t* found = std::search(p, end, std::begin(kMdpmId), std::end(kMdpmId));
            if (found == end) continue;
            pid = Pid(packet);
            collected.assign(found + sizeof kMdpmId, end);
        } else if (Pid(packet) == *pid) {
            collected.insert(collected.end(), payload->here(),
                             payload->here() + payload->remaining());
        }
        if (collected.size() >= kCollected) break;
    }
    if (!pid) return std::nullopt;
    return ParseMdpm(WithoutEmulation(collected));
}

}  // namespace tavio
