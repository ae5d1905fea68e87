#pragma once

#include <optional>
#include <string>

namespace tavio {

struct JobSettings;

class NameLookup;

// What a clash does to the file there.
enum class ClashMode {
    kSerial,     // b_add_serial: the copy takes the first free numbered name
    kDoNotCopy,  // b_nocopy: the file is not copied
    kOverwrite,  // neither: the copy replaces the file there
};

// The settings that decide a name clash (keys of the job settings), with Tavio.ini's defaults.
struct ClashSettings {
    ClashMode mode = ClashMode::kDoNotCopy;
    bool m_SMARTREPLACE = false;  // skip when the existing target holds the same bytes
    bool m_ALWAYSSN = false;      // serial number 1 even without a clash
    std::string m_serialChar = "_";
    int m_serialColumn = 2;
};

// The clash settings of a job's settings.
ClashSettings ClashSettingsOf(const JobSettings& settings);
// The clash mode of a job's settings: serial mode wins over do-not-copy mode.
ClashMode ClashModeOf(const JobSettings& settings);

enum class ClashDecision { kCopy, kSkip };

struct ClashOutcome {
    ClashDecision decision = ClashDecision::kCopy;
    std::string target;  // the target's name as resolved: the planned one or a numbered one
    std::string thumb;   // likewise the thumbnail's (empty for none)
    bool target_numbered = false;  // the target got a serial number (the job counts them)
    bool thumb_numbered = false;
    // False when the thumbnail needed a serial number and none was free: writing it under
    // its planned name would replace another picture's thumbnail, so it is not made.
    bool thumb_allowed = true;
    // The target (as resolved) was free when decided: the copy must not replace a file that
    // appeared there since.
    bool target_free = false;
    // Overwrite mode: the planned target is the copy of a photo whose original a job deleted,
    // which is never replaced by other bytes; the copy took a serial number instead (or, none
    // being free, was skipped).
    bool kept_deleted_original = false;
};

// Decides what to do with the source `source` planned for `target` with the thumbnail
// `thumb`, just before copying, from what `names` finds at the names it looks at. May give the
// target and the thumbnail serial numbers. An empty `thumb` means no thumbnail: it is left
// alone. A name "exists" when anything (file or folder) answers to it.
ClashOutcome ResolveNameClash(const std::string& source, const std::string& target,
                              const std::string& thumb, const ClashSettings& settings,
                              const NameLookup& names);

// The thumbnail's part of the serial mode's decision, once the target is resolved: gives
// `outcome.thumb` (when not empty) a serial number where it needs one.
void ResolveThumbClash(const std::string& source, ClashOutcome& outcome,
                       const ClashSettings& settings, const NameLookup& names);

// Looks for the first free name base + separator + k (zero-padded to `digits`, clamped to
// 1..9) + extension, k = 1 .. 10^digits - 1, where the extension starts at the last "." of
// the file name, as `names` finds them. On success replaces `path` by it and answers true. With
// `smart`, an existing candidate holding the same bytes as `compare_with` ends the search with
// false (the file is already there). False, `path` unchanged, when the name has no "." or every
// number is taken.
bool MakeSerialName(std::string& path, const std::string& separator, int digits, bool smart,
                    const std::string& compare_with, const NameLookup& names);

// The serial-numbered name number `k` of `path` (as MakeSerialName builds them); nothing when the
// name has no "." or `k` is beyond the highest number. `inner_ext`: a sidecar named after a whole
// file name (X.CR2.xmp), numbered before both extensions (X_01.CR2.xmp).
std::optional<std::string> SerialNameOf(const std::string& path, const std::string& separator,
                                        int digits, long k, bool inner_ext = false);

}  // namespace tavio
