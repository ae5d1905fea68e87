// Draws Tavio's own artwork (the program icon and the digit picture) and writes it as a C++
// header of palette pictures. Run at build time, so the pictures are reproducible from source.
//
// Usage: make_art <output header>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Rgba = uint32_t;  // 0xAARRGGBB

constexpr Rgba Rgb(int r, int g, int b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

struct Canvas {
    int width, height;
    std::vector<Rgba> pixels;
    Canvas(int w, int h, Rgba fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    void Set(int x, int y, Rgba c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * width + x] = c;
    }
    void Fill(int x0, int y0, int w, int h, Rgba c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Set(x, y, c);
    }
    // Draws a pattern of '#' cells, each scale x scale pixels.
    void Pattern(int x0, int y0, const std::vector<std::string>& rows, int scale, Rgba c) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t k = 0; k < rows[r].size(); ++k)
                if (rows[r][k] == '#')
                    Fill(x0 + int(k) * scale, y0 + int(r) * scale, scale, scale, c);
    }
};

// ---- digit picture -------------------------------------------------------------------------

constexpr Rgba kBlack = Rgb(0, 0, 0);
constexpr Rgba kLit = Rgb(255, 32, 16);
constexpr Rgba kUnlit = Rgb(56, 6, 4);
constexpr Rgba kGrey = Rgb(112, 112, 112);

// Segments a..g of a 20 x 32 glyph, as rectangles {x, y, w, h}.
constexpr std::array<std::array<int, 4>, 7> kSegments{{
    {5, 2, 10, 3},    // a top
    {15, 5, 3, 11},   // b upper right
    {15, 17, 3, 11},  // c lower right
    {5, 28, 10, 3},   // d bottom
    {2, 17, 3, 11},   // e lower left
    {2, 5, 3, 11},    // f upper left
    {5, 15, 10, 2},   // g middle
}};

// Lit segments of each digit, bit 0 = a .. bit 6 = g.
constexpr std::array<int, 10> kDigitSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                             0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void DrawGlyph(Canvas& c, int x0, int lit) {
    for (int s = 0; s < 7; ++s) {
        const auto& r = kSegments[s];
        c.Fill(x0 + r[0], r[1], r[2], r[3], (lit >> s) & 1 ? kLit : kUnlit);
    }
}

const std::vector<std::string> kZan = {
    // the character 残, 16 x 16
    "................", "######...#.#....", "..#......#..#...", "..#...########..",
    ".#####...#......", ".#...#...#......", "#.#.#..########.", "...#.....#...#..",
    "..#......#..#...", ".#.......#.#....", "#...#.....#.....", "...#.....#.#...#",
    "..#.....#...#..#", ".#.....#.....##.", "#...............", "................",
};
const std::vector<std::string> kPercent = {
    "................", ".###.......##...", "#...#.....##....", "#...#....##.....",
    "#...#...##......", ".###...##.......", "......##........", ".....##.........",
    "....##..........", "...##....###....", "..##....#...#...", ".##.....#...#...",
    "##......#...#...", "#........###....", "................", "................",
};

Canvas DrawDigits() {
    Canvas c(256, 128, kBlack);
    for (int d = 0; d < 10; ++d)
        DrawGlyph(c, 20 * d, kDigitSegments[d]);
    DrawGlyph(c, 200, 0);  // every segment unlit: the blank
    // Marks of the lower band.
    c.Pattern(0, 40, kZan, 2, kLit);
    c.Pattern(32, 40, kZan, 2, kGrey);
    c.Pattern(64, 40, kPercent, 2, kLit);
    c.Pattern(96, 40, kPercent, 2, kGrey);
    for (int i = 0; i < 6; ++i)
        c.Fill(132 + 16 * i, 48, 10, 10, kLit);
    c.Pattern(96, 80, kPercent, 2, kGrey);
    return c;
}

// ---- icon ----------------------------------------------------------------------------------

Rgba Mix(Rgba a, Rgba b, double t) {
    auto ch = [&](int shift) {
        double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        return uint32_t(std::lround(va + (vb - va) * t)) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

Canvas DrawIcon() {
    Canvas c(48, 48, 0x00000000u);  // transparent
    // A memory card: dark body with a cut corner and gold contacts.
    const Rgba body = Rgb(52, 60, 76), edge = Rgb(24, 28, 36), gold = Rgb(222, 180, 60);
    for (int y = 2; y < 34; ++y)
        for (int x = 4; x < 30; ++x) {
            if (x - 4 + (y - 2) < 7) continue;  // cut corner
            bool border = y == 2 || y == 33 || x == 4 || x == 29 || x - 4 + (y - 2) == 7;
            c.Set(x, y, border ? edge : body);
        }
    for (int i = 0; i < 5; ++i)
        c.Fill(11 + 4 * i, 4, 2, 6, gold);
    // A photograph in front: white frame, sky gradient, hill and sun.
    c.Fill(14, 16, 32, 28, Rgb(250, 250, 246));
    c.Fill(14, 43, 32, 1, Rgb(150, 150, 150));
    c.Fill(45, 16, 1, 28, Rgb(150, 150, 150));
    for (int y = 19; y < 40; ++y) {
        Rgba sky = Mix(Rgb(40, 110, 210), Rgb(170, 215, 250), (y - 19) / 20.0);
        c.Fill(17, y, 26, 1, sky);
    }
    for (int x = 17; x < 43; ++x) {
        int top = 31 + int(std::lround(4.0 * std::cos((x - 17) / 26.0 * 3.14159 * 1.5)));
        for (int y = top; y < 40; ++y)
            c.Set(x, y, Mix(Rgb(70, 160, 60), Rgb(30, 100, 40), (y - top) / 8.0));
    }
    for (int y = -3; y <= 3; ++y)
        for (int x = -3; x <= 3; ++x)
            if (x * x + y * y <= 9) c.Set(37 + x, 24 + y, Rgb(255, 200, 40));
    // An arrow from the card into the picture.
    const Rgba arrow = Rgb(220, 40, 30);
    c.Fill(3, 38, 10, 4, arrow);
    for (int i = 0; i < 6; ++i)
        c.Fill(13 + i, 34 + i, 1, 12 - 2 * i, arrow);
    return c;
}

// ---- output --------------------------------------------------------------------------------

bool WritePicture(std::ofstream& out, const std::string& name, const Canvas& c) {
    std::map<Rgba, int> index;
    std::vector<Rgba> palette;
    std::vector<uint8_t> pixels;
    pixels.reserve(c.pixels.size());
    for (Rgba p : c.pixels) {
        auto it = index.find(p);
        if (it == index.end()) {
            if (palette.size() == 256) return false;
            it = index.emplace(p, int(palette.size())).first;
            palette.push_back(p);
        }
        pixels.push_back(uint8_t(it->second));
    }
    palette.resize(256, 0xFF000000u);
    out << "constexpr int32_t k" << name << "Width = " << c.width << ";\n";
    out << "constexpr int32_t k" << name << "Height = " << c.height << ";\n";
    out << "constexpr uint32_t k" << name << "Palette[256] = {";
    for (size_t i = 0; i < palette.size(); ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08Xu,", palette[i]);
        out << (i % 8 ? " " : "\n    ") << buf;
    }
    out << "\n};\n";
    out << "constexpr uint8_t k" << name << "Pixels[" << pixels.size() << "] = {";
    for (size_t i = 0; i < pixels.size(); ++i)
        out << (i % 24 ? "" : "\n    ") << int(pixels[i]) << ",";
    out << "\n};\n\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output header>\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Generated by make_art; do not edit.\n#pragma once\n\n#include <stdint.h>\n\n"
           "namespace {\n\n";
    bool ok = WritePicture(out, "Icon", DrawIcon()) && WritePicture(out, "Digits", DrawDigits());
    out << "}  // namespace\n";
    out.close();
    if (!ok || !out) {
        std::fprintf(stderr, "make_art: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
