#include "progress/scene_glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tavio {
namespace {

using Point = std::array<double, 3>;

struct Polygon {
    std::vector<int> indices;  // 0-based
};

// Splits a glyph's entry list into polygons; fails the test on a malformed list.
std::vector<Polygon> PolygonsOf(const SceneGlyph& g) {
    // One empty polygon exists from the start so that the first index has a place to go; -1 opens
    // the next one. Entries 1 2 3 -1 4 5 6 -2 give {0, 1, 2} and {3, 4, 5}. A -1 just before -2
    // leaves an empty polygon, which the caller's check for three corners catches.
    std::vector<Polygon> polygons(1);
    bool ended = false;
    for (int k = 0; k < g.entry_count; ++k) {
        const int e = g.polygons[k];
        // The loop runs on after -2 so that stray entries are reported. EXPECT is used because
        // GoogleTest's ASSERT macros need a function that returns void.
        EXPECT_FALSE(ended) << "entries after -2";
        if (e == -2) {
            ended = true;
        } else if (e == -1) {
            polygons.emplace_back();
        } else {
            EXPECT_GE(e, 1);
            EXPECT_LE(e, g.vertex_count);
            polygons.back().indices.push_back(e - 1);
        }
    }
    EXPECT_TRUE(ended) << "no -2 at the end";
    return polygons;
}

Point Pos(const SceneGlyph& g, int i) {
    return {g.vertices[i][0], g.vertices[i][1], g.vertices[i][2]};
}
Point Normal(const SceneGlyph& g, int i) {
    return {g.vertices[i][3], g.vertices[i][4], g.vertices[i][5]};
}

// Newell's normal: follows counter-clockwise order; its length is twice the area.
Point Newell(const SceneGlyph& g, const Polygon& p) {
    Point n{0, 0, 0};
    for (size_t k = 0; k < p.indices.size(); ++k) {
        const Point a = Pos(g, p.indices[k]);
        // The modulo joins the last corner to the first. For the unit square (0,0), (1,0), (1,1),
        // (0,1) at z = 0 the four z terms are 0, 0, 2 and 0: twice the area, pointing to +z.
        const Point b = Pos(g, p.indices[(k + 1) % p.indices.size()]);
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

double Dot(const Point& a, const Point& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct Bounds {
    double min_x = 1e9, max_x = -1e9, min_y = 1e9, max_y = -1e9;
};

Bounds BoundsOf(const SceneGlyph& g) {
    Bounds b;
    for (int i = 0; i < g.vertex_count; ++i) {
        b.min_x = std::min(b.min_x, g.vertices[i][0]);
        b.max_x = std::max(b.max_x, g.vertices[i][0]);
        b.min_y = std::min(b.min_y, g.vertices[i][1]);
        b.max_y = std::max(b.max_y, g.vertices[i][1]);
    }
    return b;
}

TEST(SceneGlyphsTest, EveryCodeIsAClosedCentredSolidWithClockwiseOutwardFaces) {
    for (unsigned code = kFirstGlyphCode; code <= kLastGlyphCode; ++code) {
        SCOPED_TRACE(testing::Message() << "code " << code << " '" << char(code) << "'");
        const SceneGlyph* g = FindSceneGlyph(code);
        ASSERT_NE(g, nullptr);
        ASSERT_GT(g->vertex_count, 0);

        for (int i = 0; i < g->vertex_count; ++i) {
            const Point p = Pos(*g, i);
            const Point n = Normal(*g, i);
            EXPECT_TRUE(std::fabs(p[2]) < 1e-12 || std::fabs(p[2] + 0.2) < 1e-12) << p[2];
            EXPECT_NEAR(Dot(n, n), 1, 1e-12);
        }
        const Bounds b = BoundsOf(*g);
        EXPECT_NEAR(b.min_x + b.max_x, 0, 1e-9);
        EXPECT_NEAR(b.min_y + b.max_y, 0, 1e-9);
        EXPECT_LE(b.max_x - b.min_x, 1.2 + 1e-9);
        EXPECT_LE(b.max_y - b.min_y, 1.35 + 1e-9);

        double volume = 0, front_area = 0;
        // Keyed by start and end position instead of vertex index, because corners at one place
        // carry different normals in different faces and so have different indices. Rounding to
        // millionths makes such corners compare equal.
        std::map<std::tuple<long, long, long, long, long, long>, int> edges;
        auto key = [](const Point& a) {
            return std::make_tuple(std::lround(a[0] * 1e6), std::lround(a[1] * 1e6),
                                   std::lround(a[2] * 1e6));
        };
        for (const Polygon& p : PolygonsOf(*g)) {
            ASSERT_GE(p.indices.size(), 3u);
            const Point n = Normal(*g, p.indices[0]);
            for (int i : p.indices)
                EXPECT_EQ(Normal(*g, i), n) << "one normal per polygon";
            // Clockwise seen from outside: the counter-clockwise normal points against n.
            const Point newell = Newell(*g, p);
            const double area = std::sqrt(Dot(newell, newell)) / 2;
            ASSERT_GT(area, 0);
            // newell has length 2 * area and n has length 1, so the quotient is the cosine between
            // them; -1 means exactly opposite.
            EXPECT_NEAR(Dot(newell, n) / (2 * area), -1, 1e-9);
            // Fronts at z = 0 face +z, backs at z = -0.2 face -z.
            const Point p0 = Pos(*g, p.indices[0]);
            if (n[2] > 0.5) {
                EXPECT_NEAR(p0[2], 0, 1e-12);
                front_area += area;
            }
            if (n[2] < -0.5) {
                EXPECT_NEAR(p0[2], -0.2, 1e-12);
            }
            // Signed volume of the pyramid from the origin to this face; p0 serves for the whole
            // face, since its corners share one plane. A box of 1 x 1 x 0.2 centred on the z axis
            // gets 0 from the front, 0.2 / 3 from the back and 0.1 / 3 from each side, in sum 0.2.
            volume += Dot(p0, n) * area / 3;
            for (size_t k = 0; k < p.indices.size(); ++k) {
                const auto a = key(Pos(*g, p.indices[k]));
                const auto b = key(Pos(*g, p.indices[(k + 1) % p.indices.size()]));
                edges[std::tuple_cat(a, b)] += 1;
            }
        }
        // Closed: every edge is walked as often one way as the other.
        for (const auto& [edge, count] : edges) {
            const auto reverse =
                std::make_tuple(std::get<3>(edge), std::get<4>(edge), std::get<5>(edge),
                                std::get<0>(edge), std::get<1>(edge), std::get<2>(edge));
            const auto found = edges.find(reverse);
            EXPECT_TRUE(found != edges.end() && found->second == count) << "open edge";
        }
        // Outward normals: the solid's volume (divergence theorem) is its front area x depth.
        EXPECT_NEAR(volume, front_area * 0.2, 1e-9);
    }
}

TEST(SceneGlyphsTest, SizesFollowTheLetterShapes) {
    struct Case {
        char code;
        double width, height;
    };
    const Case cases[] = {
        {'0', 0.7, 1.0},   {'1', 0.44, 1.0},  {'A', 0.7, 0.8},   {'E', 0.7, 0.8},
        {'B', 0.7, 1.05},  {'H', 0.7, 1.05},  {'M', 1.1, 0.8},   {'W', 1.1, 0.8},
        {'.', 0.21, 0.21}, {'<', 0.21, 0.21}, {'?', 0.21, 0.21}, {']', 0.21, 0.21},
    };
    for (const auto& c : cases) {
        const SceneGlyph* g = FindSceneGlyph(static_cast<unsigned char>(c.code));
        ASSERT_NE(g, nullptr) << c.code;
        const Bounds b = BoundsOf(*g);
        EXPECT_NEAR(b.max_x - b.min_x, c.width, 1e-9) << c.code;
        EXPECT_NEAR(b.max_y - b.min_y, c.height, 1e-9) << c.code;
    }
    // Codes without a glyph give null, 'a' (97) among them. 0x3042 has the low byte 0x42, 'B', so
    // a lookup that cut the code to a byte would wrongly find a glyph.
    for (unsigned code : {0u, 32u, 96u, 97u, 127u, 0x3042u})
        EXPECT_EQ(FindSceneGlyph(code), nullptr) << code;
}

// The blocks of a glyph's front on a grid of `cols` x `rows` cells over its bounding box: a
// cell is filled when a front face covers its middle.
std::vector<std::string> Raster(const SceneGlyph& g, int cols, int rows) {
    const Bounds b = BoundsOf(g);
    std::vector<std::string> grid(size_t(rows), std::string(size_t(cols), '.'));
    for (const Polygon& p : PolygonsOf(g)) {
        if (Normal(g, p.indices[0])[2] < 0.5) continue;
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int i : p.indices) {
            x0 = std::min(x0, Pos(g, i)[0]);
            x1 = std::max(x1, Pos(g, i)[0]);
            y0 = std::min(y0, Pos(g, i)[1]);
            y1 = std::max(y1, Pos(g, i)[1]);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const double x = b.min_x + (c + 0.5) * (b.max_x - b.min_x) / cols;
                const double y = b.max_y - (r + 0.5) * (b.max_y - b.min_y) / rows;
                if (x > x0 && x < x1 && y > y0 && y < y1) grid[size_t(r)][size_t(c)] = '#';
            }
    }
    return grid;
}

// Regions of empty cells enclosed by blocks (the counters of 0, 6, 8, 9).
int Holes(std::vector<std::string> grid) {
    const int rows = int(grid.size()), cols = int(grid[0].size());
    int holes = 0;
    for (int r0 = 0; r0 < rows; ++r0)
        for (int c0 = 0; c0 < cols; ++c0) {
            if (grid[size_t(r0)][size_t(c0)] != '.') continue;
            bool outside = false;
            std::vector<std::pair<int, int>> todo{{r0, c0}};
            grid[size_t(r0)][size_t(c0)] = 'o';
            while (!todo.empty()) {
                const auto [r, c] = todo.back();
                todo.pop_back();
                if (r == 0 || c == 0 || r == rows - 1 || c == cols - 1) outside = true;
                for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nr = r + dr, nc = c + dc;
                    if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
                    if (grid[size_t(nr)][size_t(nc)] != '.') continue;
                    grid[size_t(nr)][size_t(nc)] = 'o';
                    todo.push_back({nr, nc});
                }
            }
            holes += !outside;
        }
    return holes;
}

// The capacity texts end in "G" ("271G", "32G"): it must not read as a digit. It encloses no
// counter, unlike 0, 6, 8 and 9, and its left stroke runs its whole height, which none of the
// other digits' does.
TEST(SceneGlyphsTest, TheCapacityUnitReadsAsNoDigit) {
    constexpr int kCols = 5, kRows = 7;
    const auto shapeOf = [](char code) {
        const std::vector<std::string> grid =
            Raster(*FindSceneGlyph(static_cast<unsigned char>(code)), kCols, kRows);
        bool leftStroke = true;
        for (int r = 1; r + 1 < kRows; ++r)
            leftStroke = leftStroke && grid[size_t(r)][0] == '#';
        return std::pair{Holes(grid), leftStroke};
    };
    const auto unit = shapeOf('G');
    EXPECT_EQ(unit, std::pair(0, true));
    for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_NE(shapeOf(digit), unit) << digit << " looks like the G";
    // Where it stands: as high as the digits beside it.
    const Bounds b = BoundsOf(*FindSceneGlyph('G'));
    EXPECT_NEAR(b.max_y - b.min_y, 1.0, 1e-9);
}

// How much of each of `cols` x `rows` pixels over the glyph's bounding box its blocks cover
// (0 to 1), as a small view draws it.
std::vector<std::vector<double>> Coverage(const SceneGlyph& g, int cols, int rows) {
    constexpr int kFine = 16;
    const std::vector<std::string> fine = Raster(g, cols * kFine, rows * kFine);
    std::vector<std::vector<double>> cover(size_t(rows), std::vector<double>(size_t(cols), 0.0));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int covered = 0;
            for (int y = 0; y < kFine; ++y)
                for (int x = 0; x < kFine; ++x)
                    covered += fine[size_t(r * kFine + y)][size_t(c * kFine + x)] == '#';
            cover[size_t(r)][size_t(c)] = double(covered) / (kFine * kFine);
        }
    return cover;
}

// In the small window a capacity text ("32G") stands about 6 pixels high and 4 wide a
// character. There the G keeps what tells it from the digits: its upper right stays open (a
// pixel of the right column in the upper half is nearly empty, unlike 0, 8 and 9), and no bar
// crosses its middle where the 6 has one (the pixels left of its middle stay dark).
TEST(SceneGlyphsTest, TheCapacityUnitReadsAsAGAtSixPixels) {
    for (const auto& [cols, rows] : {std::pair{4, 6}, std::pair{5, 7}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        const auto open_right = [&](char code) {
            const auto cover =
                Coverage(*FindSceneGlyph(static_cast<unsigned char>(code)), cols, rows);
            double least = 1;
            for (int r = 1; r < rows / 2 + 1; ++r)
                least = std::min(least, cover[size_t(r)][size_t(cols - 1)]);
            return least;
        };
        const auto middle_left = [&](char code) {
            const auto cover =
                Coverage(*FindSceneGlyph(static_cast<unsigned char>(code)), cols, rows);
            double most = 0;
            for (int r = (rows - 1) / 2; r <= rows / 2; ++r)
                most = std::max(most, cover[size_t(r)][1]);
            return most;
        };
        EXPECT_LT(open_right('G'), 0.25);
        EXPECT_LT(middle_left('G'), 0.1);
        // What the two measures tell apart.
        for (const char digit : {'0', '8', '9'})
            EXPECT_GT(open_right(digit), 0.5) << digit;
        EXPECT_GT(middle_left('6'), 0.3);
    }
}

TEST(SceneDateFontTest, ColumnsBecomeRowsBottomFirstLeftmostBitHigh) {
    const auto& font = DateFont();
    // "1": columns 00 42 7F 40 00. Row byte 7 is the top row (bit 0 of each column).
    const DateGlyph one = {0x00, 0x70, 0x20, 0x20, 0x20, 0x20, 0x60, 0x20};
    // Bit 6 is set in columns 1, 2 and 3, which take the row bits 0x40, 0x20 and 0x10, so byte 1
    // is 0x70.
    EXPECT_EQ(font['1'], one);
    // ".": columns 1 and 2, bits 5 and 6 (rows 2 and 1 from the bottom).
    const DateGlyph stop = {0x00, 0x60, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(font['.'], stop);
    const DateGlyph colon = {0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x20, 0x00};
    EXPECT_EQ(font[':'], colon);
    int drawn = 0;
    for (int code = 0; code < 128; ++code)
        if (font[code] != DateGlyph{}) ++drawn;
    EXPECT_EQ(drawn, 13);
}

}  // namespace
}  // namespace tavio
