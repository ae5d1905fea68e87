#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "history/import_history.h"
#include "platform/sleep.h"

namespace tavio {

class JobReport;

// The import history as one job uses it. The history is a help, never a condition: a damaged,
// locked or unwritable database is reported once and the job goes on without it.
//
// The job's thread opens, looks up and reports; a group's records are committed on the deleter
// thread (HandOver, then Commit there). The connection is used under one lock, and a lookup
// waits for the commits handed over before it, so that it sees their records.
class JobHistory {
public:
    // Opens the database at `path`; an empty path means the job keeps no history. A database
    // that another writer holds is waited for through `wait`.
    void Open(JobReport& report, const std::string& path, Sleeper wait = SleepFor);
    // Only the job's thread opens and closes the connection, so it asks this without the lock.
    bool Active() const { return m_db.IsOpen(); }

    bool KnowsSize(std::uint64_t size);
    std::optional<ImportRecord> Find(JobReport& report, const ContentHash& hash,
                                     std::uint64_t size);

    // On the job's thread, before a Commit goes to another thread: lookups wait for it.
    void HandOver();
    // Once per HandOver, on any thread: commits the records (all or none). Answers why they
    // could not be, empty when they were or when the job keeps no history.
    std::string Commit(const std::vector<ImportRecord>& records);
    // On the job's thread: a commit's error is reported once and the job goes on without it.
    void Report(JobReport& report, const std::string& commit_error);

    // The label of the card that holds `source_dir`, empty when unknown; asked once per folder.
    const std::string& VolumeLabel(const std::string& source_dir);

private:
    void Drop(JobReport& report, const std::string& reason);
    // Waits until no handed-over commit is pending; answers the connection's lock.
    std::unique_lock<std::mutex> LockCommitted();

    std::string m_path;
    std::mutex m_mutex;  // guards m_db's use and m_pending
    std::condition_variable m_committed;
    int m_pending = 0;
    ImportHistory m_db;
    std::map<std::string, std::string> m_labels;
};

}  // namespace tavio
