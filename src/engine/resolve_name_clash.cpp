#include "engine/clash.h"
#include "engine/name_lookup.h"

namespace tavio {

ClashOutcome ResolveNameClash(const std::string& source, const std::string& target,
                              const std::string& thumb, const ClashSettings& settings,
                              const NameLookup& names) {
    ClashOutcome outcome;
    outcome.target = target;
    outcome.thumb = thumb;
    const bool smart = settings.m_SMARTREPLACE;

    if (settings.mode != ClashMode::kSerial) {
        if (!names.Exists(target)) {
            outcome.target_free = true;
            return outcome;
        }
        if (settings.mode == ClashMode::kDoNotCopy ||
            (smart && names.SameContent(source, target))) {
            outcome.decision = ClashDecision::kSkip;
        } else if (names.KeepsDeletedOriginal(target) && !names.SameContent(source, target)) {
            // It may be the photo's only copy: the new file takes a serial number, unless a
            // numbered name holds its bytes already or none is free.
            outcome.kept_deleted_original = true;
            if (MakeSerialName(outcome.target, settings.m_serialChar, settings.m_serialColumn, true,
                               source, names)) {
                outcome.target_numbered = true;
                outcome.target_free = true;
            } else {
                outcome.decision = ClashDecision::kSkip;
            }
        }
        return outcome;
    }

    // Serial mode. Numbered candidates of the target are compared with the source itself,
    // so a file imported earlier under a numbered name is found again.
    const auto serial_target = [&] {
        return MakeSerialName(outcome.target, settings.m_serialChar, settings.m_serialColumn, smart,
                              source, names);
    };
    bool skip = false;
    if (settings.m_ALWAYSSN) {
        if (serial_target()) {
            outcome.target_numbered = true;
        } else {
            skip = true;
        }
    } else if (names.Exists(target)) {
        if (smart && names.SameContent(source, target)) {
            skip = true;
        } else if (serial_target()) {
            outcome.target_numbered = true;
        } else {
            skip = true;
        }
    }
    // Not skipped, the target is now a name nothing answered to: the plain one or a free number.
    outcome.target_free = !skip;

    ResolveThumbClash(source, outcome, settings, names);
    outcome.decision = skip ? ClashDecision::kSkip : ClashDecision::kCopy;
    return outcome;
}

void ResolveThumbClash(const std::string& source, ClashOutcome& outcome,
                       const ClashSettings& settings, const NameLookup& names) {
    if (outcome.thumb.empty()) return;
    const std::string thumb = outcome.thumb;
    const bool smart = settings.m_SMARTREPLACE;
    // A thumbnail's candidates can only be compared with the thumbnail already there.
    bool wants_serial = false;
    if (settings.m_ALWAYSSN) {
        wants_serial = true;
    } else if (names.Exists(thumb)) {
        wants_serial = !(smart && names.SameContent(source, outcome.target));
    }
    if (wants_serial) {
        if (MakeSerialName(outcome.thumb, settings.m_serialChar, settings.m_serialColumn, smart,
                           thumb, names)) {
            outcome.thumb_numbered = true;
        } else {
            outcome.thumb_allowed = false;
        }
    }
}

}  // namespace tavio
