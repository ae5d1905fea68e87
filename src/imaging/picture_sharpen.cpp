#include "imaging/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tavio {

namespace {

inline std::uint8_t Clamp255(int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

bool Picture::UnsharpMask(float radius, float amount, int threshold) {
    if (!IsValid()) return false;
    if (!(radius > 0) || amount == 0) return true;
    // The kernel reaches out to `radius`, where the Gaussian has fallen to 1/255.
    const double sigma = radius / std::sqrt(2.0 * std::log(255.0));
    const int reach = std::max(1, static_cast<int>(std::ceil(radius)));
    std::vector<int> kernel(static_cast<std::size_t>(2 * reach + 1));
    {
        std::vector<double> k(kernel.size());
        double sum = 0;
        for (int i = -reach; i <= reach; ++i) {
            k[static_cast<std::size_t>(i + reach)] = std::exp(-(i * i) / (2 * sigma * sigma));
            sum += k[static_cast<std::size_t>(i + reach)];
        }
        int total = 0;
        for (std::size_t i = 0; i < k.size(); ++i) {
            kernel[i] = static_cast<int>(std::lround(k[i] / sum * 4096));
            total += kernel[i];
        }
        kernel[static_cast<std::size_t>(reach)] += 4096 - total;
    }
    const int w = m_width, h = m_height, c = m_channels;
    const std::size_t stride = Stride();
    const std::size_t count = stride * static_cast<std::size_t>(h);
    // Horizontal pass into 16-bit values with 4 extra bits, then vertical into the blur.
    std::vector<std::uint16_t> across(count);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = Row(y);
        std::uint16_t* out = &across[stride * static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < c; ++k) {
                int sum = 0;
                for (int i = -reach; i <= reach; ++i) {
                    int sx = std::clamp(x + i, 0, w - 1);
                    sum += kernel[static_cast<std::size_t>(i + reach)] * row[sx * c + k];
                }
                out[x * c + k] = static_cast<std::uint16_t>((sum + 128) >> 8);
            }
        }
    }
    const int gain = static_cast<int>(std::lround(amount * 256));
    std::vector<std::uint8_t> sharpened(count);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = Row(y);
        std::uint8_t* out = &sharpened[stride * static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < stride; ++i) {
            int sum = 0;
            for (int k = -reach; k <= reach; ++k) {
                int sy = std::clamp(y + k, 0, h - 1);
                sum += kernel[static_cast<std::size_t>(k + reach)] *
                       across[stride * static_cast<std::size_t>(sy) + i];
            }
            int blurred = (sum + (1 << 15)) >> 16;
            int diff = row[i] - blurred;
            if (std::abs(diff) >= threshold) {
                out[i] = Clamp255(row[i] + (diff * gain + (diff >= 0 ? 128 : -128)) / 256);
            } else {
                out[i] = row[i];
            }
        }
    }
    std::memcpy(m_pixels.data(), sharpened.data(), count);
    return true;
}
}  // namespace tavio
