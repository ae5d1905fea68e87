#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavio {

// One glyph of the scene's extruded block font: vertices of six values (position x, y, z, then
// normal x, y, z) and a list of 16-bit entries, each a 1-based vertex index, -1 closing the
// current polygon and opening the next, -2 ending the list. Front faces lie at z = 0, back
// faces at z = -0.2; polygons are wound clockwise as seen from outside.
struct SceneGlyph {
    const double (*vertices)[6] = nullptr;
    int vertex_count = 0;
    const std::int16_t* polygons = nullptr;
    int entry_count = 0;
};

inline constexpr int kFirstGlyphCode = 33;  // "!"
inline constexpr int kLastGlyphCode = 95;   // "_"

// The glyph of a character code, or nullptr for codes outside 33..95 (they draw nothing but
// still take their place in a text).
const SceneGlyph* FindSceneGlyph(unsigned code);

// The date font: 128 bitmaps of 8 x 8 pixels, bottom row first, most significant bit leftmost.
// Only ". / 0-9 :" have pixels.
using DateGlyph = std::array<std::uint8_t, 8>;
const std::array<DateGlyph, 128>& DateFont();

}  // namespace tavio
