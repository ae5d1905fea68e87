#pragma once

#include <cstdint>

namespace tavio {

// A colour as 0x00BBGGRR (red in the low byte), the form the percentage bar is specified in.
using ColorRef = std::uint32_t;

constexpr int RedOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// Hue in degrees (any value, taken modulo 360), saturation and value from 0 to 1. Each channel
// is truncated, not rounded.
ColorRef HsvToColor(double hue, double saturation, double value);

}  // namespace tavio
