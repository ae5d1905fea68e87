#include <cstdio>
#include <optional>

#include "engine/name_lookup.h"
#include "engine/shot_clash.h"

namespace tavio {

namespace {

// Number `k` of a member's target: the serial number before its extension (before both of a
// name like X.CR2.xmp); nothing when the name has no extension to put it before.
std::optional<std::string> NumberedTarget(const ShotMemberNames& m, const std::string& separator,
                                          int digits, long k) {
    const std::size_t slash = m.target.rfind('/');
    std::size_t dot = m.target.rfind('.');
    if (m.inner_ext && dot != std::string::npos && dot > 0) dot = m.target.rfind('.', dot - 1);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    char number[32];
    std::snprintf(number, sizeof number, "%0*ld", digits, k);
    return m.target.substr(0, dot) + separator + number + m.target.substr(dot);
}

// What the members' names at number `k` (0: the planned names) give: one outcome each, or
// nothing when a member's name there is taken (or cannot be numbered).
std::optional<std::vector<ClashOutcome>> AtNumber(const std::vector<ShotMemberNames>& members,
                                                  const ClashSettings& settings,
                                                  const NameLookup& names, int digits, long k) {
    std::vector<ClashOutcome> outcomes(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const ShotMemberNames& m = members[i];
        std::optional<std::string> name =
            k == 0 ? m.target : NumberedTarget(m, settings.m_serialChar, digits, k);
        if (!name) return std::nullopt;
        ClashOutcome& o = outcomes[i];
        o.target = *name;
        o.thumb = m.thumb;
        if (!names.Exists(*name)) {
            o.target_free = true;
            o.target_numbered = k != 0;
        } else if (settings.m_SMARTREPLACE && names.SameContent(m.source, *name)) {
            o.decision = ClashDecision::kSkip;  // already there
        } else {
            return std::nullopt;
        }
    }
    return outcomes;
}

std::vector<ClashOutcome> SerialShot(const std::vector<ShotMemberNames>& members,
                                     const ClashSettings& settings, const NameLookup& names) {
    const int digits = settings.m_serialColumn <= 1    ? 1
                       : settings.m_serialColumn >= 10 ? 9
                                                       : settings.m_serialColumn;
    long highest = 1;
    for (int i = 0; i < digits; ++i)
        highest *= 10;
    --highest;
    std::optional<std::vector<ClashOutcome>> found;
    for (long k = settings.m_ALWAYSSN ? 1 : 0; k <= highest && !found; ++k)
        found = AtNumber(members, settings, names, digits, k);
    if (!found) {
        // No number is free for every member: the shot is skipped whole.
        found.emplace(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            (*found)[i].decision = ClashDecision::kSkip;
            (*found)[i].target = members[i].target;
            (*found)[i].thumb = members[i].thumb;
        }
    }
    for (std::size_t i = 0; i < members.size(); ++i)
        ResolveThumbClash(members[i].source, (*found)[i], settings, names);
    return *found;
}

}  // namespace

std::vector<ClashOutcome> ResolveShotClash(const std::vector<ShotMemberNames>& members,
                                           const ClashSettings& settings, const NameLookup& names) {
    std::vector<ClashOutcome> outcomes;
    if (members.size() == 1 || settings.mode == ClashMode::kOverwrite) {
        for (const ShotMemberNames& m : members)
            outcomes.push_back(ResolveNameClash(m.source, m.target, m.thumb, settings, names));
        return outcomes;
    }
    if (settings.mode == ClashMode::kSerial) return SerialShot(members, settings, names);

    // Do not copy: a shot is never left half in the output, half on the card.
    bool taken = false;
    for (const ShotMemberNames& m : members)
        taken = taken || names.Exists(m.target);
    for (const ShotMemberNames& m : members) {
        ClashOutcome o;
        o.target = m.target;
        o.thumb = m.thumb;
        o.target_free = !taken;
        if (taken) o.decision = ClashDecision::kSkip;
        outcomes.push_back(std::move(o));
    }
    return outcomes;
}

}  // namespace tavio
