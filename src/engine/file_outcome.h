#pragma once

#include <cstdint>
#include <vector>

#include "engine/job_texts.h"

namespace tavio {

// What became of one file of a job (or, in a plan, what will).
enum class FileFate : std::uint8_t {
    kNotReached,    // the job stopped before it
    kCopied,        // every copy is in place
    kPartlyCopied,  // its first copy is in place, a further one failed
    kFailed,        // no copy of it is in place (or its copy read back wrong)
    kReplaced,      // copied, then a later file of this job with the same name replaced the copy
    kSkipped,       // the clash decision did not copy it: its name is taken
    kImported,      // its content was imported before: not copied again
    kDuplicate,     // its content is an earlier file's of this job, copied already
};

// Why, where the fate alone does not say it.
enum class FateReason : std::uint8_t {
    kNone,
    // kCopied (and what a plan says of a copy)
    kNumbered,      // under a serial-numbered name
    kReplacesFile,  // over a file of that name (overwrite mode)
    kRemadeCopy,    // over a copy that a stopped run left unfinished
    // kSkipped
    kSameContent,    // smart copy: the name holds its bytes
    kNameTaken,      // a file of that name is there
    kTakenByJob,     // an earlier file of this job takes the name
    kShotNameTaken,  // another file of its shot finds its name taken
    kNoSerial,       // no free serial number
    // kImported
    kKnownToHistory,  // the import history knows its content
    kInOutput,        // a copy of it that a stopped run left is in the output
    // kFailed
    kCopyFailed,
    kNameTooLong,  // the target's file system cannot hold its name
    kBadReadBack,  // its copy did not read back whole
};

// One file's record: its fate and why, and what its further steps came to. Small on purpose:
// a job holds one per file of the card.
struct FileOutcome {
    FileFate fate = FileFate::kNotReached;
    FateReason reason = FateReason::kNone;
    bool target_numbered = false;  // the clash decision gave its target a serial number
    bool thumb_numbered = false;   // and its thumbnail
    bool thumb_written = false;
    bool rotated = false;
    bool original_deleted = false;
    // The other file of the job the fate names: the earlier one whose content a duplicate holds,
    // the later one that replaced a copy; -1 for none.
    std::int32_t other = -1;
};

// The records of one job's files, in the order of its list, and how many it has reached.
class FileOutcomes {
public:
    explicit FileOutcomes(int count = 0) : m_files(static_cast<std::size_t>(count)) {}

    int Count() const { return static_cast<int>(m_files.size()); }
    const FileOutcome& At(int i) const { return m_files.at(static_cast<std::size_t>(i)); }
    FileOutcome& At(int i) { return m_files.at(static_cast<std::size_t>(i)); }
    // Gives file `i` its fate (a fate given before is overwritten: a copy can turn out bad).
    void Settle(int i, FileFate fate, FateReason reason = FateReason::kNone);
    // The files not reached yet: the remaining-files counter.
    int Remaining() const { return Count() - m_reached; }
    const std::vector<FileOutcome>& All() const { return m_files; }

private:
    std::vector<FileOutcome> m_files;
    int m_reached = 0;
};

// Whether a fate counts as a skip of the summary (スキップ).
bool IsSkip(FileFate fate);

// The summary's counters, each derived from the records.
JobCounters CountOutcomes(const std::vector<FileOutcome>& files);

}  // namespace tavio
