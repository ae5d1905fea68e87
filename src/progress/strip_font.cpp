#include "progress/strip_font.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace tavio {

QFont StripFont() {
    QFont font;
    font.setFamilies({QString::fromUtf8("ＭＳゴシック"), QString::fromUtf8("ＭＳ ゴシック")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(10);
    font.setWeight(QFont::Normal);
    // Crisp white pixels on black, as small bitmap text on the strip looks.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

namespace {

// A ring of one pixel with its corners left out, in the place of the font's own zero.
void DrawZero(QPainter& painter, const QRect& ink) {
    const QColor colour = painter.pen().color();
    if (ink.width() < 3 || ink.height() < 3) return;
    painter.fillRect(QRect(ink.left() + 1, ink.top(), ink.width() - 2, 1), colour);
    painter.fillRect(QRect(ink.left() + 1, ink.bottom(), ink.width() - 2, 1), colour);
    painter.fillRect(QRect(ink.left(), ink.top() + 1, 1, ink.height() - 2), colour);
    painter.fillRect(QRect(ink.right(), ink.top() + 1, 1, ink.height() - 2), colour);
}

// Where the font's own zero puts ink, relative to the left end of its baseline: found by
// drawing it, since a font's metrics may give its whole cell instead.
QRect ZeroInk(const QFont& font) {
    const QFontMetrics fm(font);
    const QPoint origin(2, 2 + fm.ascent());
    QImage cell(fm.horizontalAdvance(QLatin1Char('0')) + 4, fm.height() + 4, QImage::Format_RGB32);
    cell.fill(Qt::black);
    {
        QPainter p(&cell);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(origin, QStringLiteral("0"));
    }
    QRect ink;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (qGray(cell.pixel(x, y)) > 128) ink |= QRect(x, y, 1, 1);
    return ink.translated(-origin);
}

// ZeroInk renders a cell and scans it; the strip draws a label per file in one font, so the
// last answer is kept.
QRect CachedZeroInk(const QFont& font) {
    thread_local QFont last;
    thread_local QRect ink;
    thread_local bool known = false;
    if (!known || font != last) {
        ink = ZeroInk(font);
        last = font;
        known = true;
    }
    return ink;
}

}  // namespace

void DrawStripText(QPainter& painter, QPoint baseline, const QString& text) {
    const QFontMetrics fm(painter.font());
    // The zero's place: the ink box of the font's zero, which a ring fills edge to edge.
    const QRect zeroInk = CachedZeroInk(painter.font());
    const int zeroAdvance = fm.horizontalAdvance(QLatin1Char('0'));
    int x = baseline.x();
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('0')) continue;
        const QString run = text.mid(from, i - from);
        if (!run.isEmpty()) {
            painter.drawText(QPoint(x, baseline.y()), run);
            x += fm.horizontalAdvance(run);
        }
        if (i < text.size()) {
            DrawZero(painter, zeroInk.translated(x, baseline.y()));
            x += zeroAdvance;
        }
        from = i + 1;
    }
}

}  // namespace tavio
