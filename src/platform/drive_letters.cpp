#include "platform/drive_letters.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace tavio {

std::vector<LetteredVolume> DriveLetterRegistry::Update(
    const std::vector<RemovableVolume>& present) {
    auto same = [](const Assigned& a, const RemovableVolume& v) {
        return a.mount_id == v.mount_id && a.major == v.major && a.minor == v.minor &&
               a.mount_point == v.mount_point;
    };
    std::erase_if(m_assigned, [&](const Assigned& a) {
        return std::none_of(present.begin(), present.end(),
                            [&](const RemovableVolume& v) { return same(a, v); });
    });

    std::vector<LetteredVolume> out;
    for (const auto& v : present) {
        auto it = std::find_if(m_assigned.begin(), m_assigned.end(),
                               [&](const Assigned& a) { return same(a, v); });
        char letter = 0;
        if (it != m_assigned.end()) {
            letter = it->letter;
        } else {
            for (char c = 'D'; c <= 'Z' && !letter; ++c) {
                if (std::none_of(m_assigned.begin(), m_assigned.end(),
                                 [&](const Assigned& a) { return a.letter == c; }))
                    letter = c;
            }
            if (!letter) continue;
            m_assigned.push_back({v.mount_id, v.major, v.minor, v.mount_point, letter});
        }
        out.push_back({letter, v});
    }
    std::sort(out.begin(), out.end(),
              [](const LetteredVolume& a, const LetteredVolume& b) { return a.letter < b.letter; });
    return out;
}

namespace {
std::mutex g_registry_mutex;
DriveLetterRegistry g_registry;
}  // namespace

std::vector<LetteredVolume> ScanLetteredVolumes() {
    auto present = ListRemovableVolumes();
    std::lock_guard lock(g_registry_mutex);
    return g_registry.Update(present);
}

void ResetDriveLetters() {
    std::lock_guard lock(g_registry_mutex);
    g_registry.Clear();
}

char LetterOfPath(const std::string& raw, const std::vector<LetteredVolume>& volumes) {
    if (raw.empty() || raw[0] != '/') return 0;
    // "/media/card/../x" is not on the card.
    const std::string path = std::filesystem::path(raw).lexically_normal().string();
    char best = 'C';
    size_t best_len = 0;
    for (const auto& lv : volumes) {
        const std::string& mp = lv.volume.mount_point;
        if (mp.size() <= best_len || path.compare(0, mp.size(), mp) != 0) continue;
        // "/media/card" holds "/media/card" and "/media/card/x", not "/media/cardx".
        if (mp != "/" && path.size() > mp.size() && path[mp.size()] != '/') continue;
        best = lv.letter;
        best_len = mp.size();
    }
    return best;
}

}  // namespace tavio
