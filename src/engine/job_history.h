#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/reason.h"
#include "history/import_history.h"
#include "platform/sleep.h"

namespace tavio {

class JobReport;

// The import history as one job uses it. The history is a help, never a condition: a damaged,
// locked or unwritable database, or one deleted or replaced during the job, is reported once
// and the job goes on without it.
//
// The job's thread opens, looks up, records each copy as it gets its name (unverified, in
// batches committed once a second or when a group closes, with no sync of their own) and
// reports; a group's records are settled on the deleter thread (HandOver, then Commit there) in
// one synced commit. The connection is used under one lock, and a lookup waits for the commits
// handed over before it, so that it sees their records.
class JobHistory {
public:
    // Unverified records wait at most this long for their commit.
    static constexpr std::chrono::milliseconds kBatchAge{1000};

    // Opens the database at `path`; an empty path means the job keeps no history. A database
    // that another writer holds is waited for through `wait`.
    void Open(JobReport& report, const std::string& path, Sleeper wait = SleepFor);
    // Only the job's thread opens and closes the connection, so it asks this without the lock.
    bool Active() const { return m_db.IsOpen(); }

    bool KnowsSize(std::uint64_t size);
    std::optional<ImportRecord> Find(JobReport& report, const ContentHash& hash,
                                     std::uint64_t size);
    // Records left unverified by a job that was stopped: of this source and size, or naming
    // `target` among their copies.
    std::vector<ImportRecord> FindUnverified(JobReport& report, const std::string& source,
                                             std::uint64_t size);
    std::vector<ImportRecord> FindByTarget(JobReport& report, const std::string& target);

    // On the job's thread: a copy has its name; its record (hashes unknown unless given) is
    // committed unverified with the next batch.
    void NoteCopied(JobReport& report, ImportRecord record);
    // On the job's thread: commits the waiting batch once it is due (`now`: at once). A batch
    // that is due while a group's commit holds the connection waits for the next call.
    void CommitCopied(JobReport& report, bool now);

    // On the job's thread, before a Commit goes to another thread: lookups wait for it.
    void HandOver();
    // Once per HandOver, on any thread: marks the verified records so (adding those not yet
    // recorded) and removes the unverified records of `dropped`, all or none, synced. Answers
    // why they could not be, empty when they were or when the job keeps no history.
    Reason Commit(const std::vector<ImportRecord>& verified,
                  const std::vector<ImportRecord>& dropped);
    // On the job's thread: a commit's error is reported once and the job goes on without it.
    void Report(JobReport& report, const Reason& commit_error);

    // The label of the card that holds `source_dir`, empty when unknown; asked once per folder.
    const std::string& VolumeLabel(const std::string& source_dir);

private:
    void Drop(JobReport& report, const Reason& reason);
    // A lookup under the lock, once the commits handed over are in; one that fails drops the
    // history (its answer is then empty).
    template <class Query>
    auto Look(JobReport& report, Query query) -> decltype(query(nullptr));
    // Waits until no handed-over commit is pending; answers the connection's lock.
    std::unique_lock<std::mutex> LockCommitted();
    // Under the lock: why the database may no longer be written, empty when it may.
    Reason Vanished() const;

    std::string m_path;
    std::mutex m_mutex;  // guards m_db's use and m_pending
    std::condition_variable m_committed;
    int m_pending = 0;
    ImportHistory m_db;
    std::map<std::string, std::string> m_labels;
    // The job thread's batch of unverified records.
    std::vector<ImportRecord> m_batch;
    std::chrono::steady_clock::time_point m_last_commit;
};

}  // namespace tavio
