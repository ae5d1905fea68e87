/*
 * Converts between the stored job settings and the values the options dialog shows.
 * OptionValuesFromSettings prepares the values before the dialog opens, and ApplyOptionValues
 * writes them back once it is confirmed. The timer periods pass through the two slider
 * conversions, which undo each other except for rounding. The serial digit count travels as text
 * and is limited again on its way back.
 */
#include "ui/options_dialog_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "naming/lists.h"

namespace tavio {

// On the detect scale 3000 ms gives (3000 - 1000) / 4000 * 100 = 50. The period becomes a double
// before the subtraction, so an extreme int cannot overflow.
int SliderPosition(int period, PeriodScale scale) {
    const double position =
        (static_cast<double>(period) - scale.base) / static_cast<double>(scale.span) * 100.0;
    // Clamped before the conversion: a stored period can be any int.
    return static_cast<int>(std::trunc(std::clamp(position, 0.0, 100.0)));
}

// Position 50 on the detect scale gives 0.5 * 4000 + 1000 = 3000 ms. With the position clamped
// first, the result stays between base and base + span.
int PeriodFromPosition(int position, PeriodScale scale) {
    const double p = std::clamp(position, 0, 100);
    return static_cast<int>(std::trunc(p / 100.0 * scale.span + scale.base));
}

int SerialColumnFromText(const std::string& text) {
    const std::string trimmed(Trim(text));
    // strtol's reading (leading digits, else 0) as the design reads the count, kept in range
    // before it is narrowed.
    const long value = std::strtol(trimmed.c_str(), nullptr, 10);
    // "12" gives 6, "3x" gives 3, and both "abc" and "-2" give 1. A number too long for a long is
    // returned by strtol as the nearest limit, so it clamps as well.
    return static_cast<int>(std::clamp(value, 1L, 6L));
}

// The qualities are clamped to the slider range, so a stored 250 shows as 100 and is saved as 100
// after OK. extensionCase passes unchanged.
OptionValues OptionValuesFromSettings(JobSettings& s) {
    NormalizeImageExtensions(s.m_extensions);
    NormalizeVideoExtensions(s.m_extensions_video);
    OptionValues v;
    v.stripPosition = SliderPosition(s.m_picbar_time, kStripPeriodScale);
    v.scenePosition = SliderPosition(s.m_gl_time, kScenePeriodScale);
    v.detectPosition = SliderPosition(s.m_detect_time, kDetectPeriodScale);
    v.jpegQuality = std::clamp(s.m_jpeg_q, 0, 100);
    v.thumbQuality = std::clamp(s.m_thumb_jpeg_q, 0, 100);
    v.bilinear = s.m_bilinear != 0;
    v.extensionCase = s.m_ex_upper;
    v.alwaysSerial = s.m_ALWAYSSN != 0;
    v.extensions = s.m_extensions;
    v.videoExtensions = s.m_extensions_video;
    v.serialChar = s.m_serialChar;
    v.serialColumn = std::to_string(s.m_serialColumn);
    v.smartCopy = s.m_SMARTREPLACE != 0;
    v.lumexSupport = s.m_CHECK_LUMEX_SUPPORT != 0;
    v.lumexFolder = s.m_EDIT_LUMEX_DIR;
    v.otherThanDcim = s.m_CHECK_OTHERTHANDCIM != 0;
    v.flyingPictures = s.m_glPicture != 0;
    return v;
}

// The periods are recomputed from the positions even if no slider was moved, so confirming alone
// can round them.
void ApplyOptionValues(const OptionValues& v, JobSettings& s) {
    s.m_ex_upper = v.extensionCase;
    s.m_picbar_time = PeriodFromPosition(v.stripPosition, kStripPeriodScale);
    s.m_gl_time = PeriodFromPosition(v.scenePosition, kScenePeriodScale);
    s.m_detect_time = PeriodFromPosition(v.detectPosition, kDetectPeriodScale);
    s.m_jpeg_q = v.jpegQuality;
    s.m_thumb_jpeg_q = v.thumbQuality;
    s.m_bilinear = v.bilinear;
    s.m_extensions = v.extensions;
    // The list comes from the edit as typed, so it is normalised again after the copy.
    NormalizeImageExtensions(s.m_extensions);
    s.m_extensions_video = v.videoExtensions;
    NormalizeVideoExtensions(s.m_extensions_video);
    s.m_serialChar = v.serialChar;
    s.m_serialColumn = SerialColumnFromText(v.serialColumn);
    s.m_glPicture = v.flyingPictures;
    s.m_ALWAYSSN = v.alwaysSerial;
    s.m_SMARTREPLACE = v.smartCopy;
    s.m_CHECK_LUMEX_SUPPORT = v.lumexSupport;
    s.m_EDIT_LUMEX_DIR = v.lumexFolder;
    s.m_CHECK_OTHERTHANDCIM = v.otherThanDcim;
}

}  // namespace tavio
