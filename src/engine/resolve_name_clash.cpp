#include "engine/clash.h"
#include "engine/same_content.h"
#include "platform/file_ops.h"

namespace tavio {

ClashOutcome ResolveNameClash(const std::string& source, std::string& target, std::string& thumb,
                              const ClashSettings& settings, unsigned& serial_count,
                              unsigned& thumb_serial_count) {
    ClashOutcome outcome;
    const bool smart = settings.m_SMARTREPLACE;

    if (!settings.b_add_serial) {
        if (!PathExists(target)) {
            outcome.target_free = true;
            return outcome;
        }
        if (settings.b_nocopy || (smart && IsSameContent(source, target))) {
            outcome.decision = ClashDecision::kSkip;
        }
        return outcome;
    }

    // Serial mode. Numbered candidates of the target are compared with the source itself,
    // so a file imported earlier under a numbered name is found again.
    const auto serial_target = [&] {
        return MakeSerialName(target, settings.m_serialChar, settings.m_serialColumn, smart,
                              source);
    };
    bool skip = false;
    if (settings.m_ALWAYSSN) {
        if (serial_target()) {
            ++serial_count;
        } else {
            skip = true;
        }
    } else if (PathExists(target)) {
        if (smart && IsSameContent(source, target)) {
            skip = true;
        } else if (serial_target()) {
            ++serial_count;
        } else {
            skip = true;
        }
    }
    // Not skipped, the target is now a name nothing answered to: the plain one or a free number.
    outcome.target_free = !skip;

    if (!thumb.empty()) {
        // A thumbnail's candidates can only be compared with the thumbnail already there.
        const auto serial_thumb = [&] {
            const std::string planned = thumb;
            return MakeSerialName(thumb, settings.m_serialChar, settings.m_serialColumn, smart,
                                  planned);
        };
        bool wants_serial = false;
        if (settings.m_ALWAYSSN) {
            wants_serial = true;
        } else if (PathExists(thumb)) {
            wants_serial = !(smart && IsSameContent(source, target));
        }
        if (wants_serial) {
            if (serial_thumb()) {
                ++thumb_serial_count;
            } else {
                outcome.thumb_allowed = false;
            }
        }
    }

    outcome.decision = skip ? ClashDecision::kSkip : ClashDecision::kCopy;
    return outcome;
}

}  // namespace tavio
