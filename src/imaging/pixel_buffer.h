#pragma once

#include <cstddef>
#include <cstdint>

namespace tavio {

// Bytes of a width x height picture of `channels` bytes per pixel, in *bytes. False for an empty
// or absurd size: larger pictures are refused rather than risking the process on one header.
bool PixelBytes(int width, int height, int channels, std::size_t* bytes);

// Storage for pixels. Big blocks are kept per thread when released and handed out again, because
// touching freshly mapped memory costs more than decoding into it.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    // Makes room for `size` bytes (contents undefined). Answers false when memory is short.
    bool Reserve(std::size_t size) noexcept;
    void Release() noexcept;
    std::uint8_t* data() { return m_data; }
    const std::uint8_t* data() const { return m_data; }
    void swap(PixelBuffer& other) noexcept;

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_capacity = 0;
};

}  // namespace tavio
