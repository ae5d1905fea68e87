#include "imaging/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tavio {

namespace {

// Averages fx x fy blocks (partial blocks at the right and bottom average what they hold).
void BoxReduce(const std::uint8_t* src, int sw, int sh, int c, int fx, int fy, std::uint8_t* dst,
               int dw, int dh) {
    std::vector<std::uint32_t> acc(static_cast<std::size_t>(dw) * c);
    const std::size_t sstride = static_cast<std::size_t>(sw) * c;
    for (int y = 0; y < dh; ++y) {
        std::fill(acc.begin(), acc.end(), 0u);
        int y0 = y * fy, y1 = std::min(sh, y0 + fy);
        for (int sy = y0; sy < y1; ++sy) {
            const std::uint8_t* row = src + sstride * sy;
            for (int x = 0; x < dw; ++x) {
                int x0 = x * fx, x1 = std::min(sw, x0 + fx);
                std::uint32_t* a = &acc[static_cast<std::size_t>(x) * c];
                const std::uint8_t* p = row + static_cast<std::size_t>(x0) * c;
                for (int sx = x0; sx < x1; ++sx, p += c) {
                    for (int k = 0; k < c; ++k)
                        a[k] += p[k];
                }
            }
        }
        std::uint8_t* out = dst + static_cast<std::size_t>(y) * dw * c;
        for (int x = 0; x < dw; ++x) {
            int x0 = x * fx, x1 = std::min(sw, x0 + fx);
            std::uint32_t n = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
            for (int k = 0; k < c; ++k) {
                out[x * c + k] = static_cast<std::uint8_t>(
                    (acc[static_cast<std::size_t>(x) * c + k] + n / 2) / n);
            }
        }
    }
}

struct Tap {
    int i0, i1, w1;  // sample = s[i0] * (256 - w1) + s[i1] * w1
};

std::vector<Tap> BilinearTaps(int src, int dst) {
    std::vector<Tap> taps(static_cast<std::size_t>(dst));
    double scale = static_cast<double>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        double s = (i + 0.5) * scale - 0.5;
        if (s < 0) s = 0;
        int i0 = static_cast<int>(s);
        if (i0 > src - 1) i0 = src - 1;
        int i1 = std::min(i0 + 1, src - 1);
        int w1 = static_cast<int>(std::lround((s - i0) * 256));
        if (i1 == i0) w1 = 0;
        taps[static_cast<std::size_t>(i)] = {i0, i1, w1};
    }
    return taps;
}

void Bilinear(const std::uint8_t* src, int sw, int sh, int c, std::uint8_t* dst, int dw, int dh) {
    std::vector<Tap> xt = BilinearTaps(sw, dw), yt = BilinearTaps(sh, dh);
    const std::size_t sstride = static_cast<std::size_t>(sw) * c;
    const std::size_t hstride = static_cast<std::size_t>(dw) * c;
    // Rows interpolated horizontally, 8 fractional bits: the upper and lower source row of the
    // current output row. Source rows are visited in order, so each is computed once.
    std::vector<std::uint16_t> upper(hstride), lower(hstride);
    int have_upper = -1, have_lower = -1;
    auto horizontal = [&](int sy, std::vector<std::uint16_t>& out) {
        const std::uint8_t* row = src + sstride * sy;
        for (int x = 0; x < dw; ++x) {
            const Tap& t = xt[static_cast<std::size_t>(x)];
            const std::uint8_t* a = row + static_cast<std::size_t>(t.i0) * c;
            const std::uint8_t* b = row + static_cast<std::size_t>(t.i1) * c;
            for (int k = 0; k < c; ++k) {
                out[static_cast<std::size_t>(x * c + k)] =
                    static_cast<std::uint16_t>(a[k] * (256 - t.w1) + b[k] * t.w1);
            }
        }
    };
    for (int y = 0; y < dh; ++y) {
        const Tap& t = yt[static_cast<std::size_t>(y)];
        if (t.i0 != have_upper) {
            if (t.i0 == have_lower) {
                upper.swap(lower);
                have_upper = have_lower;
                have_lower = -1;
            } else {
                horizontal(t.i0, upper);
                have_upper = t.i0;
            }
        }
        if (t.i1 != have_lower) {
            horizontal(t.i1, lower);
            have_lower = t.i1;
        }
        std::uint8_t* out = dst + hstride * y;
        const std::uint32_t w1 = static_cast<std::uint32_t>(t.w1), w0 = 256 - w1;
        for (std::size_t i = 0; i < hstride; ++i) {
            out[i] = static_cast<std::uint8_t>((upper[i] * w0 + lower[i] * w1 + 32768) >> 16);
        }
    }
}

}  // namespace

bool Picture::Resample(int width, int height) {
    if (!IsValid()) return false;
    std::size_t bytes = 0;
    if (!PixelBytes(width, height, m_channels, &bytes)) return false;
    if (width == m_width && height == m_height) return true;

    const std::uint8_t* src = m_pixels.data();
    int sw = m_width, sh = m_height;
    PixelBuffer reduced;
    int fx = std::max(1, sw / width), fy = std::max(1, sh / height);
    if (fx > 1 || fy > 1) {
        int rw = (sw + fx - 1) / fx, rh = (sh + fy - 1) / fy;
        if (!reduced.Reserve(static_cast<std::size_t>(rw) * rh * m_channels)) return false;
        BoxReduce(src, sw, sh, m_channels, fx, fy, reduced.data(), rw, rh);
        src = reduced.data();
        sw = rw;
        sh = rh;
    }
    PixelBuffer out;
    if (!out.Reserve(bytes)) return false;
    if (sw == width && sh == height) {
        std::memcpy(out.data(), src, bytes);
    } else {
        Bilinear(src, sw, sh, m_channels, out.data(), width, height);
    }
    m_pixels.swap(out);
    m_width = width;
    m_height = height;
    return true;
}

bool Picture::Thumbnail(int width, int height, RgbColor canvas) {
    if (!IsValid() || width <= 0 || height <= 0) return false;
    if (m_channels == 1 && !(canvas.r == canvas.g && canvas.g == canvas.b)) {
        if (!IncreaseBpp(24)) return false;
    }
    if (m_width > width || m_height > height) {
        // Integer arithmetic keeps exact fits exact (4000 x 3000 into 128 x 128 is 128 x 96).
        long long w = m_width, h = m_height;
        int nw, nh;
        if (w * height >= h * width) {
            nw = width;
            nh = static_cast<int>(std::max(1LL, h * width / w));
        } else {
            nh = height;
            nw = static_cast<int>(std::max(1LL, w * height / h));
        }
        if (!Resample(nw, nh)) return false;
    }
    if (m_width == width && m_height == height) return true;

    Picture framed;
    framed.Create(width, height, GetBpp(), canvas);
    if (!framed.IsValid()) return false;
    int left = (width - m_width) / 2, top = (height - m_height) / 2;
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(framed.MutableRow(top + y) + static_cast<std::size_t>(left) * m_channels,
                    Row(y), Stride());
    }
    m_pixels.swap(framed.m_pixels);
    m_width = width;
    m_height = height;
    return true;
}
}  // namespace tavio
