#include "engine/dcim_list.h"

#include <algorithm>
#include <cstring>

#include "naming/lists.h"

namespace tavio {

CDcimList::CDcimList() = default;

CDcimList::~CDcimList() = default;

void CDcimList::SetImageExtensions(const std::string& list) {
    m_imageExt = list;
    NormalizeImageExtensions(m_imageExt);
}

void CDcimList::SetVideoExtensions(const std::string& list) {
    m_videoExt = list;
    NormalizeVideoExtensions(m_videoExt);
}

void CDcimList::SetSidecarExtensions(const std::string& list) {
    m_sidecarExt = list;
    NormalizeSidecarExtensions(m_sidecarExt);
}

bool SameShot(const CDcimList& list, int a, int b) {
    const int n = list.GetCount();
    if (a < 0 || b < 0 || a >= n || b >= n) return false;
    const int shot = list.GetAt(a).shot;
    return shot >= 0 && list.GetAt(b).shot == shot;
}

bool SourceNameLess(const std::string& a, const std::string& b) {
    // Unsigned bytes: UTF-8 sequences then order as their code points do.
    const std::size_t n = std::min(a.size(), b.size());
    const int c = std::memcmp(a.data(), b.data(), n);
    return c != 0 ? c < 0 : a.size() < b.size();
}

}  // namespace tavio
