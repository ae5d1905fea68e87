#include "progress/gauge.h"

#include <cmath>

namespace tavio {

bool EaseGauge(GaugeState& g) {
    const double t = g.target;
    if (!g.running) {
        g.shown = t;
        return false;
    }
    if (t == 0)
        g.shown = 0;
    else if (t > 99.9)
        g.shown = 100;
    else if (std::fabs(g.shown - t) < 0.1)
        g.shown = t;
    else
        g.shown += (t - g.shown) * 0.1;
    return true;
}

BarPlan PlanPercentageBar(GaugeState& g, int width, int height) {
    if (g.target > 99.99999) {
        g.target = g.shown = 100;
        g.phase = 0;
    }
    if (g.target < 0.01) g.target = g.shown = 0;

    BarPlan plan;
    plan.left = 1;
    plan.top = 1;
    plan.bottom = height - 1;
    plan.right = static_cast<int>(width * g.shown * 0.01 - 1);
    if (plan.left >= plan.right) return plan;

    const double saturation = g.running ? (std::cos(g.phase / 100.0) + 1) * 0.5 * 0.4 + 0.6 : 1.0;
    const double hue = g.target * 0.01 * 110 + 240;
    plan.bar = true;
    plan.fill = HsvToColor(hue, saturation, 1);
    plan.frame = HsvToColor(hue, 0.5, 1);
    g.phase += 20;
    return plan;
}

}  // namespace tavio
