#pragma once

#include <string>

namespace tavio {

struct JobSettings;

// The settings that decide a name clash (keys of the job settings).
struct ClashSettings {
    bool b_add_serial = true;    // serial mode
    bool b_nocopy = false;       // do-not-copy mode (when not serial); else overwrite mode
    bool m_SMARTREPLACE = true;  // skip when the existing target holds the same bytes
    bool m_ALWAYSSN = false;     // serial number 1 even without a clash
    std::string m_serialChar = "_";
    int m_serialColumn = 2;

    // Neither serial nor do-not-copy mode: a clash replaces the file there.
    bool Overwrites() const { return !b_add_serial && !b_nocopy; }
};

// The clash settings of a job's settings.
ClashSettings ClashSettingsOf(const JobSettings& settings);

enum class ClashDecision { kCopy, kSkip };

struct ClashOutcome {
    ClashDecision decision = ClashDecision::kCopy;
    // False when the thumbnail needed a serial number and none was free: writing it under
    // its planned name would replace another picture's thumbnail, so it is not made.
    bool thumb_allowed = true;
    // The target (as resolved) was free when decided: the copy must not replace a file that
    // appeared there since.
    bool target_free = false;
};

// Decides what to do with the source `source` planned for `target` with the thumbnail
// `thumb`, just before copying. May give `target` and `thumb` serial numbers and then adds
// to `serial_count` and `thumb_serial_count`. An empty `thumb` means no thumbnail: it is
// left alone. A path "exists" when anything (file or folder) answers to it.
ClashOutcome ResolveNameClash(const std::string& source, std::string& target, std::string& thumb,
                              const ClashSettings& settings, unsigned& serial_count,
                              unsigned& thumb_serial_count);

// Looks for the first free name base + separator + k (zero-padded to `digits`, clamped to
// 1..9) + extension, k = 1 .. 10^digits - 1, where the extension starts at the last "." of
// the file name. On success replaces `path` by it and answers true. With `smart`, an existing
// candidate holding the same bytes as `compare_with` ends the search with false (the file is
// already there). False, `path` unchanged, when the name has no "." or every number is taken.
bool MakeSerialName(std::string& path, const std::string& separator, int digits, bool smart,
                    const std::string& compare_with);

}  // namespace tavio
