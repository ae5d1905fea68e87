#pragma once

#include "progress/hsv_color.h"

namespace tavio {

// The percentage bar's values (members of the main window): what the worker reported, what is
// drawn, the pulse phase and whether a job runs. Owned by the window's thread.
struct GaugeState {
    double target = 0;  // m_gaugeTarget, percent; chooses the colour
    double shown = 0;   // m_gaugeShown, percent; eased toward the target, chooses the length
    int phase = 0;      // m_barPhase, advanced by 20 per drawing of a visible bar
    bool running = false;
};

// One easing step of the drawn value (timer 102). Without a job the drawn value is the target
// and nothing is drawn; with one it closes a tenth of the gap, snapping within 0.1 percent, to
// 100 above 99.9 and to 0 at 0. Answers whether the bar is to be redrawn.
bool EaseGauge(GaugeState& gauge);

// What one drawing of the bar puts into a client area of width x height pixels, as rectangles
// with exclusive right and bottom edges. Applies the snaps (above 99.99999 everything goes to
// 100 and the pulse restarts; below 0.01 to 0) and advances the pulse when a bar is drawn.
struct BarPlan {
    bool bar = false;  // false: the area stays black
    int left = 0, top = 0, right = 0, bottom = 0;
    ColorRef fill = 0;
    ColorRef frame = 0;
};
BarPlan PlanPercentageBar(GaugeState& gauge, int width, int height);

}  // namespace tavio
