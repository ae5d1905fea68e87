// Writes the program icon (icon 128 of the resources, 48 x 48 pixels) as PNG files of the sizes
// the desktop's icon theme asks for. Run at build time, so the files follow the artwork.
//
// Usage: make_icons <output folder> <size>...     writes <folder>/tavio-<size>.png
//
// Smaller sizes average the covered source pixels; larger ones repeat each pixel a whole number
// of times and centre the result, so the pixel drawing stays crisp instead of blurred.

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/art_data.h"

namespace {

struct Rgba8 {
    double r = 0, g = 0, b = 0, a = 0;  // premultiplied while averaging
};

uint32_t SourcePixel(int x, int y) {
    return kIconPalette[kIconPixels[y * kIconWidth + x]];
}

// The icon at size x size, 4 bytes a pixel, straight (not premultiplied) alpha.
std::vector<uint8_t> ScaleIcon(int size) {
    std::vector<uint8_t> out(size_t(size) * size * 4, 0);
    auto put = [&](int x, int y, const Rgba8& p) {
        uint8_t* o = &out[(size_t(y) * size + x) * 4];
        if (p.a <= 0) return;
        o[0] = uint8_t(p.r / p.a + 0.5);
        o[1] = uint8_t(p.g / p.a + 0.5);
        o[2] = uint8_t(p.b / p.a + 0.5);
        o[3] = uint8_t(p.a * 255 + 0.5);
    };
    auto add = [](Rgba8& sum, uint32_t c, double weight) {
        const double a = double(c >> 24) / 255 * weight;
        sum.r += double((c >> 16) & 0xFF) * a;
        sum.g += double((c >> 8) & 0xFF) * a;
        sum.b += double(c & 0xFF) * a;
        sum.a += a;
    };
    if (size >= kIconWidth) {
        const int k = size / kIconWidth;
        const int margin = (size - k * kIconWidth) / 2;
        for (int y = 0; y < kIconHeight * k; ++y)
            for (int x = 0; x < kIconWidth * k; ++x) {
                Rgba8 p;
                add(p, SourcePixel(x / k, y / k), 1.0);
                put(margin + x, margin + y, p);
            }
        return out;
    }
    // Box filter: each output pixel covers step x step source pixels, partly at its edges.
    const double step = double(kIconWidth) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba8 sum;
            const double x0 = x * step, x1 = x0 + step, y0 = y * step, y1 = y0 + step;
            for (int sy = int(y0); sy < kIconHeight && sy < y1; ++sy)
                for (int sx = int(x0); sx < kIconWidth && sx < x1; ++sx) {
                    const double wx = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
                    const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                    add(sum, SourcePixel(sx, sy), wx * wy / (step * step));
                }
            put(x, y, sum);
        }
    return out;
}

bool WritePng(const std::string& path, int size, const std::vector<uint8_t>& pixels) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports errors by longjmp; nothing with a destructor lives in this frame.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y)
            png_write_row(png, &pixels[size_t(y) * size * 4]);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <size>...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "make_icons: bad size %s\n", argv[i]);
            return 2;
        }
        const std::string path = std::string(argv[1]) + "/tavio-" + argv[i] + ".png";
        if (!WritePng(path, size, ScaleIcon(size))) {
            std::fprintf(stderr, "make_icons: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
