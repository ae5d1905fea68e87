#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavio {

// Reads a span of untrusted bytes front to back. Every read checks that its bytes are there:
// one that is not fails the cursor, answers zero or an empty text, and leaves the cursor at
// its end, so a parser that checks `ok()` once after a few reads cannot run past the span.
class ByteCursor {
public:
    ByteCursor() = default;
    ByteCursor(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }
    std::size_t remaining() const { return m_size - m_position; }
    std::size_t position() const { return m_position; }
    bool AtEnd() const { return m_position == m_size; }
    // The bytes not read yet.
    const std::uint8_t* here() const { return m_data + m_position; }

    std::uint8_t U8();
    std::uint16_t U16BE();
    std::uint32_t U32BE();
    std::uint64_t U64BE();
    std::uint16_t U16LE();
    std::uint32_t U32LE();
    // Steps over `count` bytes; fails when fewer are left.
    bool Skip(std::uint64_t count);
    // The next `count` bytes as a cursor of their own, stepped over here.
    ByteCursor Take(std::uint64_t count);
    // The next `count` bytes as text, stepped over.
    std::string_view Text(std::uint64_t count);

private:
    // The next `count` bytes, stepped over; nullptr (and the cursor failed) when they are not
    // all there.
    const std::uint8_t* Bytes(std::uint64_t count);

    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
    bool m_ok = true;
};

}  // namespace tavio
