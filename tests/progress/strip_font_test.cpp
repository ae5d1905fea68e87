// The strip's small text: digits that read as themselves.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <utility>
#include <vector>

#include "progress/strip_font.h"

namespace tavio {
namespace {

// White text on black, as the strip draws its labels.
QImage Drawn(const QString& text, bool plain = false) {
    const QFont font = StripFont();
    const QFontMetrics fm(font);
    QImage image(fm.horizontalAdvance(text) + 4, fm.height() + 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    const QPoint baseline(2, 2 + fm.ascent());
    if (plain)
        p.drawText(baseline, text);
    else
        DrawStripText(p, baseline, text);
    return image;
}

// The shape of one drawn character: its ink, its holes (regions of background that do not
// reach the border), and whether the middle of its ink box lies in a hole.
struct Shape {
    int holes = 0;
    bool middleInAHole = false;
    double middleHoleHeight = 0;  // of the hole around the middle, in ink-box heights
};

Shape ShapeOf(const QImage& image) {
    const int w = image.width(), h = image.height();
    auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) > 128; };
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(right, left) << "no ink";
    // Label the background regions; those that touch the border are outside.
    std::vector<int> region(size_t(w) * h, -1);
    Shape shape;
    int next = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (ink(x0, y0) || region[size_t(y0) * w + x0] >= 0) continue;
            const int id = next++;
            bool outside = false;
            int holeTop = y0, holeBottom = y0;
            std::vector<QPoint> todo{{x0, y0}};
            region[size_t(y0) * w + x0] = id;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                if (p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1) outside = true;
                holeTop = std::min(holeTop, p.y());
                holeBottom = std::max(holeBottom, p.y());
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h) continue;
                    if (ink(q.x(), q.y()) || region[size_t(q.y()) * w + q.x()] >= 0) continue;
                    region[size_t(q.y()) * w + q.x()] = id;
                    todo.push_back(q);
                }
            }
            if (outside) continue;
            ++shape.holes;
            const int mx = (left + right) / 2, my = (top + bottom) / 2;
            if (region[size_t(my) * w + mx] == id) {
                shape.middleInAHole = true;
                shape.middleHoleHeight = double(holeBottom - holeTop + 1) / (bottom - top + 1);
            }
        }
    return shape;
}

// A zero is one ring around its middle, its hole most of its height; no other digit is: an 8
// has two holes, a 6 or a 9 a hole away from its middle, a 4 a small one. The Gothic's dotted
// zero has its dot in the middle.
TEST(StripFont, TheZeroIsARingThatNoOtherDigitResembles) {
    for (char digit = '0'; digit <= '9'; ++digit) {
        const Shape shape = ShapeOf(Drawn(QString(QChar(digit))));
        const bool ring = shape.holes == 1 && shape.middleInAHole && shape.middleHoleHeight >= 0.6;
        EXPECT_EQ(ring, digit == '0') << digit << ": " << shape.holes << " holes, middle "
                                      << (shape.middleInAHole ? "in" : "not in") << " a hole of "
                                      << shape.middleHoleHeight << " of the height";
    }
}

// The zeros take the font's places: every other character lies where the font puts it.
TEST(StripFont, ZerosKeepTheOtherCharactersInTheirPlaces) {
    const QString text = QStringLiteral("050131_IMG");
    const QImage ours = Drawn(text);
    const QImage plain = Drawn(text, true);
    ASSERT_EQ(ours.size(), plain.size());
    const QFontMetrics fm(StripFont());
    int x = 2, compared = 0;
    for (QChar c : text) {
        const int advance = fm.horizontalAdvance(c);
        if (c != QLatin1Char('0')) {
            for (int cx = x; cx < x + advance; ++cx)
                for (int y = 0; y < ours.height(); ++y, ++compared)
                    ASSERT_EQ(ours.pixel(cx, y), plain.pixel(cx, y)) << "at " << cx << "," << y;
        }
        x += advance;
    }
    EXPECT_GT(compared, 0);
    EXPECT_NE(ours, plain);  // the zeros are drawn otherwise
    // A zero stands exactly where the font's own zero puts its ink, as high as the others.
    const auto inkRows = [](const QImage& image) {
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair(top, bottom);
    };
    EXPECT_EQ(inkRows(Drawn("0")), inkRows(Drawn("0", true)));
    EXPECT_EQ(inkRows(Drawn("0")).second, inkRows(Drawn("8", true)).second);
}

}  // namespace
}  // namespace tavio
