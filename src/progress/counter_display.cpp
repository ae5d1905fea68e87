#include "progress/counter_display.h"

#include <QPainter>
#include <cstdio>

namespace tavio {

std::array<int, 3> CounterGlyphColumns(int remaining) {
    char text[16] = "   ";
    if (remaining >= 1000)
        std::snprintf(text, sizeof text, "%03d", remaining % 1000);
    else if (remaining >= 0)
        std::snprintf(text, sizeof text, "%3d", remaining);
    std::array<int, 3> columns{};
    for (int i = 0; i < 3; ++i) {
        const char c = text[i];
        columns[i] = (c >= '0' && c <= '9') ? kGlyphWidth * (c - '0') : kBlankGlyphX;
    }
    return columns;
}

void DrawCounter(QImage& surface, const QImage& digits, int remaining) {
    if (surface.isNull()) return;
    const std::array<int, 3> columns = CounterGlyphColumns(remaining);
    QPainter p(&surface);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < 3; ++i)
        p.drawImage(QPoint(4 + kGlyphWidth * i, 4), digits,
                    QRect(columns[i], 0, kGlyphWidth, kGlyphHeight));
}

}  // namespace tavio
