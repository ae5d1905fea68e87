// Builds the scene's extruded block font from the block patterns below and writes it as a C++
// header: per character code 33..95 a table of vertices (x, y, z, nx, ny, nz) and a list of
// 16-bit entries (1-based vertex index, -1 between polygons, -2 at the end). Run at build time.
//
// Each glyph is a grid of blocks extruded from z = 0 (front) to z = -0.2 (back), centred on its
// own bounding box. Every polygon is wound clockwise as seen from outside, since the scene
// treats clockwise polygons as front faces. Blocks become one quad each on the front and the
// back, and a wall for every block side without a neighbour, so the surface is closed.
//
// Usage: make_scene_glyphs <output header>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Pattern {
    char code;
    double width, height;           // of the whole grid
    std::vector<std::string> rows;  // top row first, '#' is a block
};

// Sizes: digits 0.7 x 1.0 (the 1 is 0.44 wide); letter codes take lower-case shapes, short
// ones 0.7 x 0.8, tall or descending ones 0.7 x 1.05, m and w 1.1 wide, but for the G, a capital
// of the digits' size; < > ? [ ] are only a small square like the full stop.
const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = {
        {'!', 0.14, 1.0, {"#", "#", "#", "#", "#", ".", "#"}},
        {'"', 0.42, 0.3, {"#.#", "#.#"}},
        {'#', 0.7, 0.8, {".#.#.", "#####", ".#.#.", "#####", ".#.#."}},
        {'$', 0.7, 1.0, {"..#..", "#####", "#.#..", "#####", "..#.#", "#####", "..#.."}},
        {'%', 0.7, 1.0, {"##..#", "##.##", "..##.", ".##..", "##.##", "#..##"}},
        {'&', 0.7, 1.0, {".##..", "#..#.", ".##..", "#.#.#", "#..#.", ".##.#"}},
        {'\'', 0.14, 0.3, {"#", "#"}},
        {'(', 0.42, 1.0, {".##", "#..", "#..", "#..", "#..", "#..", ".##"}},
        {')', 0.42, 1.0, {"##.", "..#", "..#", "..#", "..#", "..#", "##."}},
        {'*', 0.7, 0.7, {"#.#.#", ".###.", "#####", ".###.", "#.#.#"}},
        {'+', 0.7, 0.7, {"..#..", "..#..", "#####", "..#..", "..#.."}},
        {',', 0.28, 0.42, {".#", ".#", "#."}},
        {'-', 0.7, 0.14, {"#####"}},
        {'.', 0.21, 0.21, {"#"}},
        {'/', 0.7, 1.0, {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
        {'0', 0.7, 1.0, {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}},
        {'1', 0.44, 1.0, {"##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
        {'2', 0.7, 1.0, {"#####", "....#", "....#", "#####", "#....", "#....", "#####"}},
        {'3', 0.7, 1.0, {"#####", "....#", "....#", ".####", "....#", "....#", "#####"}},
        {'4', 0.7, 1.0, {"#...#", "#...#", "#...#", "#####", "....#", "....#", "....#"}},
        {'5', 0.7, 1.0, {"#####", "#....", "#....", "#####", "....#", "....#", "#####"}},
        {'6', 0.7, 1.0, {"#####", "#....", "#....", "#####", "#...#", "#...#", "#####"}},
        {'7', 0.7, 1.0, {"#####", "#...#", "....#", "....#", "....#", "....#", "....#"}},
        {'8', 0.7, 1.0, {"#####", "#...#", "#...#", "#####", "#...#", "#...#", "#####"}},
        {'9', 0.7, 1.0, {"#####", "#...#", "#...#", "#####", "....#", "....#", "#####"}},
        {':', 0.21, 0.63, {"#", ".", "#"}},
        {';', 0.21, 0.84, {"#", ".", "#", "#"}},
        {'<', 0.21, 0.21, {"#"}},
        {'=', 0.7, 0.42, {"#####", ".....", "#####"}},
        {'>', 0.21, 0.21, {"#"}},
        {'?', 0.21, 0.21, {"#"}},
        {'@', 0.7, 1.0, {"#####", "#...#", "#.###", "#.#.#", "#.###", "#....", "#####"}},
        {'A', 0.7, 0.8, {"#####", "....#", "#####", "#...#", "#####"}},
        {'B', 0.7, 1.05, {"#....", "#....", "#####", "#...#", "#...#", "#...#", "#####"}},
        {'C', 0.7, 0.8, {"#####", "#....", "#....", "#....", "#####"}},
        {'D', 0.7, 1.05, {"....#", "....#", "#####", "#...#", "#...#", "#...#", "#####"}},
        {'E', 0.7, 0.8, {"#####", "#...#", "#####", "#....", "#####"}},
        {'F', 0.7, 1.05, {"..###", "..#..", "#####", "..#..", "..#..", "..#..", "..#.."}},
        // The unit of the capacity texts ("32G"): a capital at the digits' height (a small g
        // is a 9 here, without a baseline to hang from). Its right side stays open down to the
        // middle and its bar turned in stops two blocks short of the left stroke, so that drawn
        // 6 pixels high it shows neither the 6's bar across the middle nor the 0's closed side.
        {'G', 0.7, 1.0, {".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."}},
        {'H', 0.7, 1.05, {"#....", "#....", "#####", "#...#", "#...#", "#...#", "#...#"}},
        {'I', 0.42, 1.05, {".#.", "...", "##.", ".#.", ".#.", ".#.", "###"}},
        {'J', 0.42, 1.05, {"..#", "...", ".##", "..#", "..#", "..#", "###"}},
        {'K', 0.7, 1.05, {"#....", "#....", "#..##", "#.##.", "###..", "#.##.", "#..##"}},
        {'L', 0.42, 1.05, {"##.", ".#.", ".#.", ".#.", ".#.", ".#.", ".##"}},
        {'M', 1.1, 0.8, {"#######", "#..#..#", "#..#..#", "#..#..#", "#..#..#"}},
        {'N', 0.7, 0.8, {"#####", "#...#", "#...#", "#...#", "#...#"}},
        {'O', 0.7, 0.8, {"#####", "#...#", "#...#", "#...#", "#####"}},
        {'P', 0.7, 1.05, {"#####", "#...#", "#...#", "#...#", "#####", "#....", "#...."}},
        {'Q', 0.7, 1.05, {"#####", "#...#", "#...#", "#...#", "#####", "....#", "....#"}},
        {'R', 0.7, 0.8, {"#####", "#....", "#....", "#....", "#...."}},
        {'S', 0.7, 0.8, {"#####", "#....", "#####", "....#", "#####"}},
        {'T', 0.7, 1.05, {".#...", ".#...", "#####", ".#...", ".#...", ".#...", ".####"}},
        {'U', 0.7, 0.8, {"#...#", "#...#", "#...#", "#...#", "#####"}},
        {'V', 0.7, 0.8, {"#...#", "#...#", "##.##", ".#.#.", ".###."}},
        {'W', 1.1, 0.8, {"#.....#", "#..#..#", "#..#..#", "#..#..#", "#######"}},
        {'X', 0.7, 0.8, {"##.##", ".###.", "..#..", ".###.", "##.##"}},
        {'Y', 0.7, 1.05, {"#...#", "#...#", "#...#", "#...#", "#####", "....#", "#####"}},
        {'Z', 0.7, 0.8, {"#####", "...##", ".###.", "##...", "#####"}},
        {'[', 0.21, 0.21, {"#"}},
        {'\\', 0.7, 1.0, {"#....", ".#...", ".#...", "..#..", "...#.", "...#.", "....#"}},
        {']', 0.21, 0.21, {"#"}},
        {'^', 0.7, 0.42, {"..#..", ".#.#.", "#...#"}},
        {'_', 0.7, 0.14, {"#####"}},
    };
    return patterns;
}

constexpr double kDepth = 0.2;

using Vertex = std::array<double, 6>;

struct Glyph {
    std::vector<Vertex> vertices;
    std::vector<int> entries;
    std::map<std::tuple<long, long, long, int, int, int>, int> index_of;

    int Add(double x, double y, double z, int nx, int ny, int nz) {
        // Positions are multiples of small steps; rounding keys makes shared corners one vertex.
        const auto key = std::make_tuple(std::lround(x * 1e6), std::lround(y * 1e6),
                                         std::lround(z * 1e6), nx, ny, nz);
        auto found = index_of.find(key);
        if (found != index_of.end()) return found->second;
        vertices.push_back({x, y, z, double(nx), double(ny), double(nz)});
        const int index = int(vertices.size());  // 1-based
        index_of.emplace(key, index);
        return index;
    }

    // A quad with outward normal n, wound clockwise as seen from outside.
    void Quad(std::array<std::array<double, 3>, 4> p, std::array<int, 3> n) {
        // Newell's normal follows the right-hand (counter-clockwise) order; flip to clockwise.
        double nx = 0, ny = 0, nz = 0;
        for (int i = 0; i < 4; ++i) {
            const auto& a = p[i];
            const auto& b = p[(i + 1) % 4];
            nx += (a[1] - b[1]) * (a[2] + b[2]);
            ny += (a[2] - b[2]) * (a[0] + b[0]);
            nz += (a[0] - b[0]) * (a[1] + b[1]);
        }
        if (nx * n[0] + ny * n[1] + nz * n[2] > 0) std::swap(p[1], p[3]);
        if (!entries.empty()) entries.push_back(-1);
        for (const auto& v : p)
            entries.push_back(Add(v[0], v[1], v[2], n[0], n[1], n[2]));
    }
};

Glyph Build(const Pattern& pattern) {
    const int rows = int(pattern.rows.size());
    const int cols = int(pattern.rows[0].size());
    const double cw = pattern.width / cols;
    const double ch = pattern.height / rows;
    auto filled = [&](int r, int c) {
        return r >= 0 && c >= 0 && r < rows && c < cols && pattern.rows[r][c] == '#';
    };

    // Bounding box of the blocks, so that the glyph is centred on what it draws.
    double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (filled(r, c)) {
                min_x = std::min(min_x, c * cw);
                max_x = std::max(max_x, (c + 1) * cw);
                min_y = std::min(min_y, (rows - 1 - r) * ch);
                max_y = std::max(max_y, (rows - r) * ch);
            }
    const double ox = (min_x + max_x) / 2, oy = (min_y + max_y) / 2;

    Glyph g;
    const double f = 0.0, b = -kDepth;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (!filled(r, c)) continue;
            const double x0 = c * cw - ox, x1 = (c + 1) * cw - ox;
            const double y0 = (rows - 1 - r) * ch - oy, y1 = (rows - r) * ch - oy;
            g.Quad({{{x0, y1, f}, {x1, y1, f}, {x1, y0, f}, {x0, y0, f}}}, {0, 0, 1});
            g.Quad({{{x0, y1, b}, {x1, y1, b}, {x1, y0, b}, {x0, y0, b}}}, {0, 0, -1});
            if (!filled(r - 1, c))
                g.Quad({{{x0, y1, f}, {x1, y1, f}, {x1, y1, b}, {x0, y1, b}}}, {0, 1, 0});
            if (!filled(r + 1, c))
                g.Quad({{{x0, y0, f}, {x1, y0, f}, {x1, y0, b}, {x0, y0, b}}}, {0, -1, 0});
            if (!filled(r, c - 1))
                g.Quad({{{x0, y0, f}, {x0, y1, f}, {x0, y1, b}, {x0, y0, b}}}, {-1, 0, 0});
            if (!filled(r, c + 1))
                g.Quad({{{x1, y0, f}, {x1, y1, f}, {x1, y1, b}, {x1, y0, b}}}, {1, 0, 0});
        }
    g.entries.push_back(-2);
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output header>\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Generated by make_scene_glyphs; do not edit.\n#pragma once\n\n#include "
           "<stdint.h>\n\n"
        << "namespace tavio::scene_glyph_data {\n\n";
    std::array<bool, 128> present{};
    char buf[160];
    for (const auto& pattern : Patterns()) {
        const Glyph g = Build(pattern);
        const int code = static_cast<unsigned char>(pattern.code);
        present[code] = true;
        out << "constexpr double kVertices" << code << "[][6] = {\n";
        for (const auto& v : g.vertices) {
            std::snprintf(buf, sizeof buf, "    {%.17g, %.17g, %.17g, %g, %g, %g},\n", v[0], v[1],
                          v[2], v[3], v[4], v[5]);
            out << buf;
        }
        out << "};\nconstexpr int16_t kPolygons" << code << "[] = {";
        for (size_t i = 0; i < g.entries.size(); ++i)
            out << (i % 16 ? " " : "\n    ") << g.entries[i] << ",";
        out << "\n};\n\n";
    }
    out << "struct GlyphData {\n    const double (*vertices)[6];\n    int vertex_count;\n"
        << "    const int16_t* polygons;\n    int entry_count;\n};\n\n"
        << "// Codes 33 to 95 in order.\nconstexpr GlyphData kGlyphs[] = {\n";
    for (int code = 33; code <= 95; ++code) {
        if (!present[code]) {
            std::fprintf(stderr, "make_scene_glyphs: no pattern for code %d\n", code);
            return 1;
        }
        out << "    {kVertices" << code << ", int(sizeof kVertices" << code << " / sizeof kVertices"
            << code << "[0]), kPolygons" << code << ", int(sizeof kPolygons" << code
            << " / sizeof kPolygons" << code << "[0])},\n";
    }
    out << "};\n\n}  // namespace tavio::scene_glyph_data\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_scene_glyphs: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
