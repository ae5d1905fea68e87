#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/grouped_file.h"
#include "engine/lasting_copies.h"
#include "engine/reason.h"
#include "engine/task_thread.h"
#include "history/import_history.h"

namespace tavio {

class CDcimList;
class Disk;
class JobHistory;
class JobReport;

// What the checker thread found about a grouped file.
struct GroupedFileCheck {
    std::string unsynced;    // a copy that could not be synced with its folder entry; empty if none
    int unsynced_error = 0;  // the errno of its sync, 0 when its folder's failed
    bool whole = true;       // every copy read back holding what it should
    std::string bad_copy;    // else the first that did not, and why
    Reason reason;
    bool hashed = false;  // the hashes its record needs are known
};

// Copies are made durable in groups rather than one by one: a group of files is synced
// together (its folders and files), each copy is read back from the disk and compared,
// the group is recorded in the import history, and only then are its originals deleted. A
// crash at any moment therefore loses nothing. A closed group is synced and read back on a
// checker thread while the job copies the next one. When the job closes the next group or ends,
// it takes what the checker found, starts the checker on the next group, and hands the checked
// group's records and originals to a deleter thread, which commits the records and then deletes
// the originals; the job counts those deletions (and reports a failed commit) when it closes the
// group after. Every other effect of a file keeps its place; only the deletions move, and
// their counts follow one group later.
class DeletionGroup {
public:
    // Group limits: whichever comes first. Near the end of a job a group holds no more bytes than
    // are left after it (down to kMinBytes).
    static constexpr std::size_t kMaxFiles = 256;
    static constexpr std::uint64_t kMinBytes = std::uint64_t{16} << 20;
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{256} << 20;
    static constexpr std::chrono::milliseconds kMaxAge{1000};

    // The group records into `history` and syncs, reads back and deletes through `disk`; both
    // outlive it.
    DeletionGroup(JobHistory& history, Disk& disk) : m_history(history), m_disk(disk) {}

    // Takes a file whose copies are complete. A copy that is about to be turned is compared
    // with its source now, from the page cache, so that the turn reads a copy that matched.
    void Add(JobReport& report, GroupedFile file, bool may_be_turned);
    // The last file's first copy was turned: it is verified against (and recorded with) the
    // bytes the turn wrote.
    void NoteTurned(const std::string& copy);
    // The last file's copies all stand under their final names (turned where asked, or about to
    // be): they are recorded in the import history, not yet verified, so that a rerun after a
    // kill knows them; `now` commits the record at once instead of with the next batch.
    void NoteNamed(JobReport& report, bool now);

    // A file of the shot was not copied (or failed): none of the shot's originals is deleted,
    // neither those taken already nor those to come. The files of a shot are taken one after
    // the other, and a group closes only between shots.
    void KeepShot(int shot);

    // Overwrite mode: the copies of the originals this job deletes are kept in mind, so that no
    // later file of the job replaces one (the import history knows them too, when there is one).
    void KeepDeletedCopies() { m_keep_deleted_copies = true; }
    // Whether `path` is a copy of an original this job deleted (or is deleting); KeepDeletedCopies
    // only.
    bool IsCopyOfDeletedOriginal(const std::string& path) const;

    // Whether the group should close, with `bytes_left` still to come after it in the job.
    bool Due(std::uint64_t bytes_left) const;
    // Settles the group closed before, then closes this one: its checks start on the checker
    // thread, and a new group begins.
    void Close(JobReport& report, CDcimList& list);
    // Closes the group and settles it: at the end of the job, when nothing may stay pending.
    void Flush(JobReport& report, CDcimList& list);

private:
    // What a checked group comes to.
    struct Settled {
        std::vector<ImportRecord> verified;  // records to mark verified (or add)
        std::vector<ImportRecord> dropped;   // unverified records of copies that turned out bad
        // Whose copies are durable and whole, phase after phase (GroupedFile::deletion_phase).
        std::vector<std::string> originals;
        std::vector<std::size_t> phase_ends;  // where each phase ends in `originals`
        std::vector<std::string> copies;      // the first copy of each
        std::vector<int> indices;             // and its record in the job's list
    };
    // Waits for the closed group's checks and reports what failed; answers the group's records
    // and the originals to be deleted once recorded. A copy this job wrote that failed its check
    // is removed.
    Settled Settle(JobReport& report, CDcimList& list);
    // Closes the open group and starts its checks.
    void StartChecks(JobReport& report, CDcimList& list);
    // Commits the copies recorded unverified so far; then, on the deleter thread, commits the
    // settled group's records and deletes its originals.
    void StartDeletions(JobReport& report, Settled settled);
    // Waits for the deleter; reports a failed commit, counts the originals it deleted and reports
    // those it could not.
    void CountDeletions(JobReport& report);
    // Whether any copy of `f` is on a file system that survives a restart.
    bool AnyCopyLasts(const GroupedFile& f);

    // A copy of `f` that this job wrote and a later file of it replaced (overwrite mode); empty
    // when none was.
    std::string ReplacedCopy(const GroupedFile& f) const;

    JobHistory& m_history;
    Disk& m_disk;
    std::vector<GroupedFile> m_files;
    std::vector<bool> m_failed;  // a copy of the file did not match before its turn
    int m_kept_shot = -1;        // the shot whose originals stay (KeepShot)
    LastingCopies m_lasting;
    // For each copy this job wrote and has not settled yet, the list index of the last file that
    // wrote it: only that file's copy is there.
    std::map<std::string, int> m_last_writer;
    bool m_keep_deleted_copies = false;
    std::set<std::string> m_deleted_copies;
    std::uint64_t m_bytes = 0;
    std::chrono::steady_clock::time_point m_first;
    std::vector<GroupedFile> m_closed;  // the closed group, owned by the checker while it runs
    std::vector<GroupedFileCheck> m_checks;
    // Owned by the deleter while it runs.
    Settled m_settled;
    Reason m_commit_error;
    std::vector<int> m_delete_errors;
    // Last: joined before the rest goes.
    TaskThread m_checker;
    TaskThread m_deleter;
};

}  // namespace tavio
