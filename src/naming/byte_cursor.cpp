#include "naming/byte_cursor.h"

namespace tavio {

const std::uint8_t* ByteCursor::Bytes(std::uint64_t count) {
    if (!m_ok || count > remaining()) {
        m_ok = false;
        m_position = m_size;
        return nullptr;
    }
    const std::uint8_t* at = m_data + m_position;
    m_position += static_cast<std::size_t>(count);
    return at;
}

std::uint8_t ByteCursor::U8() {
    const std::uint8_t* b = Bytes(1);
    return b ? b[0] : 0;
}

std::uint16_t ByteCursor::U16BE() {
    const std::uint8_t* b = Bytes(2);
    return b ? static_cast<std::uint16_t>((b[0] << 8) | b[1]) : 0;
}

std::uint32_t ByteCursor::U32BE() {
    const std::uint8_t* b = Bytes(4);
    if (!b) return 0;
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
}

std::uint64_t ByteCursor::U64BE() {
    const std::uint64_t high = U32BE();
    const std::uint64_t low = U32BE();
    return m_ok ? (high << 32) | low : 0;
}

std::uint16_t ByteCursor::U16LE() {
    const std::uint8_t* b = Bytes(2);
    return b ? static_cast<std::uint16_t>((b[1] << 8) | b[0]) : 0;
}

std::uint32_t ByteCursor::U32LE() {
    const std::uint8_t* b = Bytes(4);
    if (!b) return 0;
    return (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) |
           b[0];
}

bool ByteCursor::Skip(std::uint64_t count) {
    Bytes(count);
    return m_ok;
}

ByteCursor ByteCursor::Take(std::uint64_t count) {
    const std::uint8_t* b = Bytes(count);
    if (!m_ok) {
        ByteCursor failed;
        failed.m_ok = false;
        return failed;
    }
    return ByteCursor(b, static_cast<std::size_t>(count));
}

std::string_view ByteCursor::Text(std::uint64_t count) {
    const std::uint8_t* b = Bytes(count);
    if (!m_ok || count == 0) return {};
    return {reinterpret_cast<const char*>(b), static_cast<std::size_t>(count)};
}

}  // namespace tavio
