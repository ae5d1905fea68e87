#include "app/settings.h"
#include "engine/clash.h"

namespace tavio {

ClashSettings ClashSettingsOf(const JobSettings& s) {
    ClashSettings c;
    c.b_add_serial = s.b_add_serial != 0;
    c.b_nocopy = s.b_nocopy != 0;
    c.m_SMARTREPLACE = s.m_SMARTREPLACE != 0;
    c.m_ALWAYSSN = s.m_ALWAYSSN != 0;
    c.m_serialChar = s.m_serialChar;
    c.m_serialColumn = s.m_serialColumn;
    return c;
}

}  // namespace tavio
