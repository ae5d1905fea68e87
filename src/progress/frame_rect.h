#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace tavio {

// A one-pixel border along the inside of `r`, as a frame drawn around a filled rectangle.
inline void FrameRect(QPainter& p, const QRect& r, const QColor& colour) {
    if (r.isEmpty()) return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

}  // namespace tavio
