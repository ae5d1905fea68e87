#include "progress/hsv_color.h"

#include <algorithm>
#include <cmath>

namespace tavio {

namespace {

int Channel(double v) {
    return std::clamp(static_cast<int>(v), 0, 255);
}

}  // namespace

ColorRef HsvToColor(double hue, double saturation, double value) {
    double h = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    if (h < 0) h += 360.0;
    const double sector_f = std::floor(h / 60.0);
    const double f = h / 60.0 - sector_f;
    // A tiny negative hue rounds up to exactly 360 and would be sector 6.
    const int sector = static_cast<int>(sector_f) % 6;
    const double V = value * 255.0;
    const double P = (1.0 - saturation) * V;
    const double Q = (1.0 - saturation * f) * V;
    const double U = (1.0 - saturation * (1.0 - f)) * V;
    double r = V, g = U, b = P;
    switch (sector) {
        case 0:
            r = V, g = U, b = P;
            break;
        case 1:
            r = Q, g = V, b = P;
            break;
        case 2:
            r = P, g = V, b = U;
            break;
        case 3:
            r = P, g = Q, b = V;
            break;
        case 4:
            r = U, g = P, b = V;
            break;
        default:
            r = V, g = P, b = Q;
            break;
    }
    return static_cast<ColorRef>(Channel(r)) | static_cast<ColorRef>(Channel(g)) << 8 |
           static_cast<ColorRef>(Channel(b)) << 16;
}

}  // namespace tavio
