#include "imaging/picture.h"

#include <algorithm>
#include <utility>

namespace tavio {

namespace {

// dst is h x w; clockwise: dst(x', y') = src(y', h - 1 - x'); counter-clockwise:
// dst(x', y') = src(w - 1 - y', x').
void TurnPixels(const std::uint8_t* src, int w, int h, int c, bool clockwise, std::uint8_t* dst) {
    const int dw = h, dh = w;
    const std::size_t sstride = static_cast<std::size_t>(w) * c;
    const std::size_t dstride = static_cast<std::size_t>(dw) * c;
    constexpr int kTile = 32;
    for (int ty = 0; ty < dh; ty += kTile) {
        for (int tx = 0; tx < dw; tx += kTile) {
            int ey = std::min(dh, ty + kTile), ex = std::min(dw, tx + kTile);
            for (int y = ty; y < ey; ++y) {
                std::uint8_t* out = dst + dstride * y + static_cast<std::size_t>(tx) * c;
                for (int x = tx; x < ex; ++x, out += c) {
                    int sx = clockwise ? y : w - 1 - y;
                    int sy = clockwise ? h - 1 - x : x;
                    const std::uint8_t* in = src + sstride * sy + static_cast<std::size_t>(sx) * c;
                    for (int k = 0; k < c; ++k)
                        out[k] = in[k];
                }
            }
        }
    }
}

}  // namespace

bool Picture::QuarterTurn(bool clockwise) {
    if (!IsValid()) return false;
    PixelBuffer out;
    if (!out.Reserve(Stride() * static_cast<std::size_t>(m_height))) return false;
    TurnPixels(m_pixels.data(), m_width, m_height, m_channels, clockwise, out.data());
    m_pixels.swap(out);
    std::swap(m_width, m_height);
    return true;
}

bool Picture::RotateRight() {
    return QuarterTurn(true);
}

bool Picture::RotateLeft() {
    return QuarterTurn(false);
}

}  // namespace tavio
