#include "progress/percentage_bar.h"

#include <QPainter>

#include "progress/frame_rect.h"

namespace tavio {

namespace {

QColor ToQColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

void DrawPercentageBar(QImage& surface, GaugeState& gauge) {
    if (surface.isNull()) return;
    const BarPlan plan = PlanPercentageBar(gauge, surface.width(), surface.height());
    QPainter p(&surface);
    p.fillRect(surface.rect(), Qt::black);
    if (!plan.bar) return;
    const QRect bar(QPoint(plan.left, plan.top), QPoint(plan.right - 1, plan.bottom - 1));
    p.fillRect(bar, ToQColor(plan.fill));
    FrameRect(p, bar, ToQColor(plan.frame));
}

}  // namespace tavio
