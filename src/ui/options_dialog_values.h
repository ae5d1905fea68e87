#pragma once

#include <string>

#include "app/settings.h"

namespace tavio {

// A timer period shown on a 0..100 slider: period = position / 100 × span + base.
struct PeriodScale {
    int base;  // ms at the left end
    int span;  // ms from the left end to the right end
};
inline constexpr PeriodScale kStripPeriodScale{16, 200};      // m_picbar_time, slider 1056
inline constexpr PeriodScale kScenePeriodScale{16, 200};      // m_gl_time, slider 1057
inline constexpr PeriodScale kDetectPeriodScale{1000, 4000};  // m_detect_time, slider 1052

// Both directions are computed in floating point and cut toward zero, so a period between
// two positions drifts down to the lower one (45 ms shows at 14 and comes back as 44 ms). A
// period outside the scale shows at the nearer end.
int SliderPosition(int period, PeriodScale scale);
int PeriodFromPosition(int position, PeriodScale scale);

// The digit count of edit 1071: the trimmed text read as an integer, kept within 1..6 (a text
// that is no number counts as 0).
int SerialColumnFromText(const std::string& text);

// What the options dialog shows, one value per control.
struct OptionValues {
    int detectPosition = 0;       // slider 1052
    int bilinear = 0;             // 1058
    int scenePosition = 0;        // slider 1057
    int jpegQuality = 0;          // slider 1059
    int stripPosition = 0;        // slider 1056
    int thumbQuality = 0;         // slider 1060
    std::string extensions;       // 1068
    std::string videoExtensions;  // 1069
    std::string serialChar;       // 1072
    std::string serialColumn;     // 1071, decimal text
    int flyingPictures = 0;       // 1074
    int extensionCase = 0;        // radio group 1079..1081: 0 upper, 1 lower, 2 unchanged
    int smartCopy = 0;            // 1083
    int lumexSupport = 0;         // 1085
    std::string lumexFolder;      // 1086
    int alwaysSerial = 0;         // 1089
    int otherThanDcim = 0;        // 1096

    bool operator==(const OptionValues&) const = default;
};

// The dialog's values from the settings. The two extension lists are normalised in the
// settings themselves first, and stay so whatever the dialog's end.
OptionValues OptionValuesFromSettings(JobSettings& settings);

// The settings from the values of a confirmed dialog (the settings part of applying it).
void ApplyOptionValues(const OptionValues& values, JobSettings& settings);

}  // namespace tavio
