#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "history/content_hash.h"
#include "platform/sleep.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavio {

// One copy an import made, with the content it had when it was made durable (a turned copy
// differs from its source).
struct ImportTarget {
    std::string path;
    ContentHash hash;
};

// One file a job imported.
struct ImportRecord {
    ContentHash hash;  // of the source file
    std::uint64_t size = 0;
    std::int64_t shot_time = 0;  // seconds since 1970, 0 when unknown
    std::string source;          // the source file's path as the job saw it
    std::string volume_label;    // the card's label, empty when unknown
    std::int64_t imported_at = 0;
    std::vector<ImportTarget> targets;
    // False while the copies are made but not yet checked: the hashes are then unknown (zero).
    bool verified = true;
    // The job deleted the original once this record was committed: its copies may be the only
    // ones of the photo.
    bool original_deleted = false;
};

// The import history: an SQLite database of every file a job copied, keyed by content. Writes
// are transactions in WAL mode, so a killed job leaves every committed record whole and none
// half-written. A copy is recorded as soon as it has its name, not yet verified, in a commit that
// costs no sync (a killed process loses nothing committed); it is marked verified, with its
// hashes, in a durable commit. Every failure answers false with the reason in `error`. Not
// synchronised: a user on several threads holds one lock around every call (Add and Settle also
// update the sizes KnowsSize reads).
class ImportHistory {
public:
    ImportHistory() = default;
    ~ImportHistory();
    ImportHistory(const ImportHistory&) = delete;
    ImportHistory& operator=(const ImportHistory&) = delete;

    // Opens the database at `path`, creating it and its folders when missing, and reads the
    // sizes on record. A damaged file or one locked by another writer is refused. One that can be
    // read but not written is opened for reading: WriteRefusal then says why writes will fail.
    // While another writer holds the database, each statement waits through `wait`, up to 2 s in
    // all, before it fails as locked.
    bool Open(const std::string& path, std::string* error, Sleeper wait = SleepFor);
    bool IsOpen() const { return m_db != nullptr; }
    // Why the open database cannot be written; empty when it can.
    const std::string& WriteRefusal() const { return m_write_refusal; }
    void Close();

    // Whether a file of this size was ever imported: files of other sizes need no hash.
    bool KnowsSize(std::uint64_t size) const { return m_sizes.count(size) != 0; }

    // The newest import of this content, if any.
    std::optional<ImportRecord> Find(const ContentHash& hash, std::uint64_t size,
                                     std::string* error);

    // The unverified records of this source file and size, newest first: copies a job made and
    // was stopped before it could check them.
    std::vector<ImportRecord> FindUnverified(const std::string& source, std::uint64_t size,
                                             std::string* error);

    // The records, verified or not, that name `target` among their copies, newest first.
    std::vector<ImportRecord> FindByTarget(const std::string& target, std::string* error);

    // Adds verified records in one durable transaction: all of them or none.
    bool Add(const std::vector<ImportRecord>& records, std::string* error);

    // Adds records of copies not yet verified, replacing unverified records of the same source
    // and first copy. Their hashes are stored where known (not zero). One transaction without a
    // sync of its own.
    bool AddUnverified(const std::vector<ImportRecord>& records, std::string* error);

    // In one durable transaction: each of `verified` marks the unverified records of its source
    // and first copy verified, with its hashes and targets, or is added when there are none; the
    // unverified records of each of `dropped` (source and first copy) are removed.
    bool Settle(const std::vector<ImportRecord>& verified, const std::vector<ImportRecord>& dropped,
                std::string* error);

    // Every verified record (with `unverified`, every record), newest first, until `visit`
    // answers false.
    bool ForEach(const std::function<bool(const ImportRecord&)>& visit, std::string* error,
                 bool unverified = false);

    // Whether the file at the path opened is still the database in use: not deleted, moved or
    // replaced since (its records would then go nowhere).
    bool StillAtPath() const;

private:
    // The two ways of opening; `code` is SQLite's extended code of a refusal.
    bool OpenToWrite(const std::string& path, std::string* error, int* code);
    bool OpenToRead(const std::string& path);
    // Notes the file opened and reads the sizes on record.
    bool ReadSizes(const std::string& path);
    bool Exec(const char* sql, std::string* error);
    bool Fail(std::string* error) const;
    // Runs `write` in one transaction; a durable one is synced before it answers true.
    bool Transaction(bool durable, const std::function<bool()>& write, std::string* error);
    // Every record `query` selects (kRecordColumns, its values bound); none, with `error`, when
    // it could not be read.
    std::vector<ImportRecord> Collect(sqlite3_stmt* query, std::string* error);
    // The statement of `sql`, prepared once per connection, reset and without bindings.
    sqlite3_stmt* Cached(const std::string& sql);
    bool Insert(const ImportRecord& r);
    bool RemoveUnverified(const ImportRecord& r);
    // Notes that the original of the verified records of `r`'s source and content was deleted.
    bool MarkOriginalDeleted(const ImportRecord& r);
    // Whether a verified record of the same source, content and copies exists (`known`).
    bool RecordedAlready(const ImportRecord& r, bool& known);
    // SQLite's busy handler: waits once more and answers 1, or 0 once the time is up.
    static int WaitWhileBusy(void* self, int waits_so_far);

    sqlite3* m_db = nullptr;
    Sleeper m_wait;
    std::string m_path;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::set<std::uint64_t> m_sizes;
    bool m_deleted_column = false;  // the history records deleted originals
    std::string m_write_refusal;
    struct Finalize {
        void operator()(sqlite3_stmt* s) const;
    };
    std::map<std::string, std::unique_ptr<sqlite3_stmt, Finalize>> m_cached;
};

// Where the history lives: $XDG_DATA_HOME/zuv/Tavio/history.sqlite.
std::string HistoryPath();

}  // namespace tavio
