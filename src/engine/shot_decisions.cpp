#include "engine/shot_decisions.h"

#include "engine/dcim_list.h"
#include "engine/picture_steps.h"
#include "engine/shot_clash.h"

namespace tavio {

std::string PlannedThumb(const CDcimList& list, int i, bool thumbs) {
    const DcimFile& f = list.GetAt(i);
    return thumbs && GetsThumbnail(list, i) ? f.thumb_dir + f.thumb_name : std::string();
}

ClashOutcome ShotDecisions::For(const CDcimList& list, int i, const ClashSettings& settings,
                                bool thumbs, const NameLookup& names) {
    const DcimFile& f = list.GetAt(i);
    const int index = i - m_first;
    if (f.shot < 0 || f.shot != m_shot || index < 0 ||
        index >= static_cast<int>(m_outcomes.size())) {
        // The shot begins here: its files follow this one.
        std::vector<ShotMemberNames> members;
        int j = i;
        do {
            const DcimFile& m = list.GetAt(j);
            members.push_back({m.src_dir + m.src_name, m.dst_dir + m.dst_name,
                               PlannedThumb(list, j, thumbs), !m.inner_ext.empty()});
            ++j;
        } while (f.shot >= 0 && j < list.GetCount() && list.GetAt(j).shot == f.shot);
        m_outcomes = ResolveShotClash(members, settings, names);
        m_first = i;
        m_shot = f.shot;
        return m_outcomes.front();
    }
    return m_outcomes[static_cast<std::size_t>(index)];
}

}  // namespace tavio
