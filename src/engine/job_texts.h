#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/job_observer.h"

namespace tavio {

class TextTable;

// What one job counted, derived from its files' records (CountOutcomes).
struct JobCounters {
    unsigned copied_count = 0;
    unsigned deleted_count = 0;  // originals really deleted, after their copies were on disk
    unsigned thumb_count = 0;
    unsigned rotated_count = 0;
    unsigned error_count = 0;
    unsigned serial_count = 0;
    unsigned thumb_serial_count = 0;
    unsigned skip_count = 0;
    // Beyond the design's counters. Skips of files imported before (known to the import history,
    // or whose copy a stopped run left in the output): part of skip_count.
    unsigned imported_count = 0;
    // Files counted as errors though their first copy is in place (a further copy failed).
    unsigned partly_copied_count = 0;
    // Skips of files whose content an earlier file of the same job holds: part of skip_count.
    unsigned duplicate_count = 0;
    // Copies that a later file of the same job with the same name replaced (overwrite mode):
    // neither copied nor failed, their originals kept.
    unsigned replaced_count = 0;
};

// Whether the job copied anything: a file copied whole, or one whose first copy is in place.
inline bool CopiedAnything(const JobCounters& c) {
    return c.copied_count != 0 || c.partly_copied_count != 0;
}

// The texts a job shows, made from its figures and the text table `texts` alone.

// Count text 1040: "%4d/\n%4d" with the file index and count.
std::string CountText(int index, int count);

// Estimated seconds left once `copied_bytes` of `total_bytes` took `elapsed` seconds; -1 while
// unknown (nothing copied yet) or when the estimate falls below 0.
std::int64_t RemainingSeconds(std::int64_t elapsed, double copied_bytes, double total_bytes);

// Status text of a file being copied (text 115), followed by the time left (text 116) when
// `remaining` is 0 or more. Hours are shown modulo 24.
std::string CopyStatusText(const TextTable& texts, const std::string& source,
                           const std::string& target, double copied_bytes, double total_bytes,
                           std::int64_t elapsed, std::int64_t remaining);

// Status text of a skipped file (text 114).
std::string SkipStatusText(const TextTable& texts, const std::string& source,
                           const std::string& target);

// The summary of a finished job (text 117, with 118 when serial numbers were given and 119
// when files were skipped, then how many of the skips were of content imported before or
// copied by this job from an earlier file, and the copies a later file of the same name replaced).
std::string SummaryText(const TextTable& texts, const JobCounters& counters, double copied_bytes,
                        std::int64_t elapsed);

// The line after the summary that counts the files under the sources that no extension list
// collects, by extension, most first ("\n未収集: CR2 120個, MP4 3個"); empty when there are none,
// so that a RAW shooter whose list holds JPG alone learns that the RAW files stayed behind.
std::string UncollectedText(const TextTable& texts, const std::map<std::string, int>& uncollected);

// The line after the summary that says what the failures its error count does not hold were, by
// step, in the order of the steps ("\nコピー以外の失敗: 元ファイル削除3個 サムネイル2個"): the
// error count counts the files not copied, and this line the other steps that failed, so that
// the two never read as a contradiction. `steps` are those failures' steps; empty gives nothing.
std::string OtherFailuresText(const TextTable& texts, const std::vector<FailureStep>& steps);

// The final message of a finished job: text 120 with the bytes written (+ 121 when the cards
// were ejected, `eject` 0) when something was copied (CopiedAnything), else text 122 (+ 123 with
// the files skipped for a file of the same name, + the files skipped as imported before, + the
// duplicates of earlier files, + 124 when also ejected after skips).
std::string FinalMessageText(const TextTable& texts, const JobCounters& counters,
                             double written_bytes, std::int64_t elapsed, int eject);

// A path's file name as the strip writes it: the text after the last "/", the whole path
// without one, nothing for a path of at most one character.
std::string StripName(const std::string& path);

}  // namespace tavio
