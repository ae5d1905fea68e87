#include "progress/scene_glyphs.h"

#include "progress/scene_glyph_data.h"

namespace tavio {

namespace {

struct DateColumns {
    char code;
    std::uint8_t columns[5];  // left to right; bit 0 is the top pixel
};

constexpr DateColumns kDateColumns[] = {
    {'.', {0x00, 0x60, 0x60, 0x00, 0x00}}, {'/', {0x20, 0x10, 0x08, 0x04, 0x02}},
    {'0', {0x3E, 0x41, 0x41, 0x41, 0x3E}}, {'1', {0x00, 0x42, 0x7F, 0x40, 0x00}},
    {'2', {0x72, 0x49, 0x49, 0x49, 0x46}}, {'3', {0x22, 0x41, 0x49, 0x49, 0x36}},
    {'4', {0x18, 0x14, 0x12, 0x7F, 0x10}}, {'5', {0x27, 0x45, 0x45, 0x45, 0x39}},
    {'6', {0x3E, 0x49, 0x49, 0x49, 0x32}}, {'7', {0x03, 0x01, 0x61, 0x19, 0x07}},
    {'8', {0x36, 0x49, 0x49, 0x49, 0x36}}, {'9', {0x26, 0x49, 0x49, 0x49, 0x3E}},
    {':', {0x00, 0x00, 0x12, 0x00, 0x00}},
};

std::array<SceneGlyph, kLastGlyphCode - kFirstGlyphCode + 1> MakeGlyphs() {
    std::array<SceneGlyph, kLastGlyphCode - kFirstGlyphCode + 1> glyphs{};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto& d = scene_glyph_data::kGlyphs[i];
        glyphs[i] = {d.vertices, d.vertex_count, d.polygons, d.entry_count};
    }
    return glyphs;
}

std::array<DateGlyph, 128> MakeDateFont() {
    std::array<DateGlyph, 128> font{};
    for (const auto& glyph : kDateColumns)
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 8; ++r)
                if (glyph.columns[c] & (1 << r))
                    font[static_cast<unsigned char>(glyph.code)][7 - r] |=
                        static_cast<std::uint8_t>(0x80 >> c);
    return font;
}

}  // namespace

const SceneGlyph* FindSceneGlyph(unsigned code) {
    static const auto glyphs = MakeGlyphs();
    if (code < kFirstGlyphCode || code > kLastGlyphCode) return nullptr;
    return &glyphs[code - kFirstGlyphCode];
}

const std::array<DateGlyph, 128>& DateFont() {
    static const auto font = MakeDateFont();
    return font;
}

}  // namespace tavio
