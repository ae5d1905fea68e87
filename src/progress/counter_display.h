#pragma once

#include <QImage>
#include <array>

namespace tavio {

// Layout of the digit picture (bitmap 151): glyphs of 20 x 32 pixels in its top band, digit d
// at x = 20 * d, the unlit glyph that stands for a blank at x = 200.
inline constexpr int kGlyphWidth = 20;
inline constexpr int kGlyphHeight = 32;
inline constexpr int kBlankGlyphX = 200;

// The x of the glyph for each of the three characters of the counter: negatives show three
// blanks, 1000 and more the value modulo 1000 with leading zeros, the rest right-aligned.
std::array<int, 3> CounterGlyphColumns(int remaining);

// Draws `remaining` into `surface` (the counter's client area): three glyphs out of `digits`
// at x = 4, 24 and 44, y = 4. The rest of the surface is left as it is.
void DrawCounter(QImage& surface, const QImage& digits, int remaining);

}  // namespace tavio
