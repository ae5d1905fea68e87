#include "app/settings.h"
#include "engine/clash.h"

namespace tavio {

ClashMode ClashModeOf(const JobSettings& s) {
    if (s.b_add_serial) return ClashMode::kSerial;
    return s.b_nocopy ? ClashMode::kDoNotCopy : ClashMode::kOverwrite;
}

ClashSettings ClashSettingsOf(const JobSettings& s) {
    ClashSettings c;
    c.mode = ClashModeOf(s);
    c.m_SMARTREPLACE = s.m_SMARTREPLACE != 0;
    c.m_ALWAYSSN = s.m_ALWAYSSN != 0;
    c.m_serialChar = s.m_serialChar;
    c.m_serialColumn = s.m_serialColumn;
    return c;
}

}  // namespace tavio
