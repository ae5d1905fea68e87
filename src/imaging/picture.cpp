#include "imaging/picture.h"

#include <cstring>
#include <utility>

namespace tavio {

Picture::Picture(const Picture& other)
    : m_width(other.m_width),
      m_height(other.m_height),
      m_channels(other.m_channels),
      m_source_width(other.m_source_width),
      m_source_height(other.m_source_height),
      m_quality(other.m_quality),
      m_subsampling(other.m_subsampling),
      m_progressive(other.m_progressive),
      m_markers(other.m_markers) {
    if (other.IsValid()) {
        std::size_t bytes = Stride() * static_cast<std::size_t>(m_height);
        if (m_pixels.Reserve(bytes)) {
            std::memcpy(m_pixels.data(), other.m_pixels.data(), bytes);
        } else {
            Clear();
            m_error = "not enough memory to copy the picture";
        }
    }
}

Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        Picture copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Picture::Clear() {
    m_width = m_height = m_channels = 0;
    m_source_width = m_source_height = 0;
    m_markers.clear();
}

bool Picture::Create(int width, int height, int bpp, RgbColor fill) {
    Clear();
    int channels = bpp == 8 ? 1 : bpp == 24 ? 3 : 0;
    std::size_t bytes = 0;
    if (!PixelBytes(width, height, channels, &bytes) || !m_pixels.Reserve(bytes)) {
        m_error = "cannot create a picture of that size";
        return false;
    }
    m_width = m_source_width = width;
    m_height = m_source_height = height;
    m_channels = channels;
    std::uint8_t* p = m_pixels.data();
    if (channels == 1) {
        std::memset(p, fill.r, bytes);
    } else {
        for (std::size_t i = 0; i < bytes; i += 3) {
            p[i] = fill.r;
            p[i + 1] = fill.g;
            p[i + 2] = fill.b;
        }
    }
    return true;
}

// ---- pixel operations ----

bool Picture::IncreaseBpp(int bpp) {
    if (!IsValid() || bpp != 24) return false;
    if (m_channels == 3) return true;
    std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    PixelBuffer out;
    if (!out.Reserve(pixels * 3)) return false;
    const std::uint8_t* s = m_pixels.data();
    std::uint8_t* d = out.data();
    for (std::size_t i = 0; i < pixels; ++i, d += 3)
        d[0] = d[1] = d[2] = s[i];
    m_pixels.swap(out);
    m_channels = 3;
    return true;
}

RgbColor Picture::GetPixelColor(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    const std::uint8_t* p = Row(m_height - 1 - y) + static_cast<std::size_t>(x) * m_channels;
    if (m_channels == 1) return {p[0], p[0], p[0]};
    return {p[0], p[1], p[2]};
}
}  // namespace tavio
