#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "history/content_hash.h"

struct sqlite3;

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
};

// The import history: an SQLite database of every file a job copied, keyed by content. Writes
// are transactions in WAL mode, so a killed job leaves every committed record whole and none
// half-written. Every failure answers false with the reason in `error`. Not synchronised: a user
// on several threads holds one lock around every call (Add also updates the sizes KnowsSize reads).
class ImportHistory {
public:
    ImportHistory() = default;
    ~ImportHistory();
    ImportHistory(const ImportHistory&) = delete;
    ImportHistory& operator=(const ImportHistory&) = delete;

    // Opens the database at `path`, creating it and its folders when missing, and reads the
    // sizes on record. A damaged file or one locked by another writer is refused.
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return m_db != nullptr; }
    void Close();

    // Whether a file of this size was ever imported: files of other sizes need no hash.
    bool KnowsSize(std::uint64_t size) const { return m_sizes.count(size) != 0; }

    // The newest import of this content, if any.
    std::optional<ImportRecord> Find(const ContentHash& hash, std::uint64_t size,
                                     std::string* error);

    // Adds the records in one transaction: all of them or none.
    bool Add(const std::vector<ImportRecord>& records, std::string* error);

    // Every record, newest first, until `visit` answers false.
    bool ForEach(const std::function<bool(const ImportRecord&)>& visit, std::string* error);

private:
    bool Exec(const char* sql, std::string* error);
    bool Fail(std::string* error) const;

    sqlite3* m_db = nullptr;
    std::set<std::uint64_t> m_sizes;
};

// Where the history lives: $XDG_DATA_HOME/zuv/Tavio/history.sqlite.
std::string HistoryPath();

}  // namespace tavio
