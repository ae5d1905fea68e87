#pragma once

#include <QImage>

#include "progress/gauge.h"

namespace tavio {

// Draws the percentage bar into `surface` (the bar's client area): black, and over it the bar
// whose length follows the drawn value and whose hue follows the reported one (PlanPercentageBar).
void DrawPercentageBar(QImage& surface, GaugeState& gauge);

}  // namespace tavio
