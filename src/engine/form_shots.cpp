#include <unordered_map>
#include <vector>

#include "engine/dcim_list.h"
#include "naming/name_text.h"
#include "naming/shot_grouping.h"

namespace tavio {

void CDcimList::FormShots() {
    std::vector<std::string> folders;  // in the order they were met
    std::unordered_map<std::string, std::vector<std::size_t>> in_folder;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        auto [at, added] = in_folder.try_emplace(m_files[i].src_dir);
        if (added) folders.push_back(m_files[i].src_dir);
        at->second.push_back(i);
    }

    std::vector<bool> lone(m_files.size(), false);
    int next_shot = 0;
    for (const std::string& folder : folders) {
        const std::vector<std::size_t>& files = in_folder[folder];
        std::vector<ShotCandidate> candidates;
        candidates.reserve(files.size());
        for (const std::size_t i : files)
            candidates.push_back({m_files[i].src_name, m_files[i].kind});
        const ShotGrouping grouping = GroupShots(candidates);
        for (const Shot& shot : grouping.shots) {
            bool has_video = false;
            for (const ShotMember& m : shot.members)
                has_video = has_video || m_files[files[m.file]].kind == kKindVideo;
            for (const ShotMember& m : shot.members) {
                DcimFile& f = m_files[files[m.file]];
                f.shot = next_shot;
                if (f.kind != kKindSidecar) continue;
                f.beside_video = has_video;
                if (m.named_after)
                    f.inner_ext = GetExtension(m_files[files[*m.named_after]].src_name);
            }
            ++next_shot;
        }
        for (const std::size_t k : grouping.lone_sidecars) {
            lone[files[k]] = true;
            CountUncollected(m_files[files[k]].src_name);
        }
    }

    // Kept in place: a second list would double the job's largest memory.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (lone[i]) continue;
        if (kept != i) m_files[kept] = std::move(m_files[i]);
        ++kept;
    }
    m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(kept), m_files.end());
}

}  // namespace tavio
