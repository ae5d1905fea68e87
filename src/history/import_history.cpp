#include "history/import_history.h"

#include <sqlite3.h>

#include <memory>

#include "platform/file_ops.h"
#include "platform/user_dirs.h"

namespace tavio {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS imports ("
    " id INTEGER PRIMARY KEY,"
    " hash TEXT NOT NULL,"
    " size INTEGER NOT NULL,"
    " shot_time INTEGER NOT NULL,"
    " source TEXT NOT NULL,"
    " volume_label TEXT NOT NULL,"
    " imported_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS imports_by_hash ON imports(hash, size);"
    "CREATE TABLE IF NOT EXISTS targets ("
    " import_id INTEGER NOT NULL REFERENCES imports(id),"
    " position INTEGER NOT NULL,"
    " path TEXT NOT NULL,"
    " hash TEXT NOT NULL,"
    " PRIMARY KEY (import_id, position));";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return Statement(s);
}

std::string Text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Reads the imports that `query` selects (id first, then the record's columns) with their
// targets.
bool ReadRecords(sqlite3* db, sqlite3_stmt* query,
                 const std::function<bool(const ImportRecord&)>& visit) {
    Statement targets =
        Prepare(db, "SELECT path, hash FROM targets WHERE import_id = ? ORDER BY position");
    if (!targets) return false;
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        ImportRecord r;
        const sqlite3_int64 id = sqlite3_column_int64(query, 0);
        r.hash = ContentHash::FromHex(Text(query, 1)).value_or(ContentHash{});
        r.size = static_cast<std::uint64_t>(sqlite3_column_int64(query, 2));
        r.shot_time = sqlite3_column_int64(query, 3);
        r.source = Text(query, 4);
        r.volume_label = Text(query, 5);
        r.imported_at = sqlite3_column_int64(query, 6);
        sqlite3_reset(targets.get());
        sqlite3_bind_int64(targets.get(), 1, id);
        int trc;
        while ((trc = sqlite3_step(targets.get())) == SQLITE_ROW) {
            r.targets.push_back(
                {Text(targets.get(), 0),
                 ContentHash::FromHex(Text(targets.get(), 1)).value_or(ContentHash{})});
        }
        if (trc != SQLITE_DONE) return false;
        if (!visit(r)) return true;
    }
    return rc == SQLITE_DONE;
}

constexpr const char* kRecordColumns =
    "SELECT id, hash, size, shot_time, source, volume_label, imported_at FROM imports ";

// Creates the folders along `path` up to its file name.
void MakeParentFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        CreateOneFolder(path.substr(0, slash));
}

}  // namespace

ImportHistory::~ImportHistory() {
    Close();
}

void ImportHistory::Close() {
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_sizes.clear();
}

bool ImportHistory::Fail(std::string* error) const {
    if (error) *error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
    return false;
}

bool ImportHistory::Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : sqlite3_errmsg(m_db);
    sqlite3_free(message);
    return false;
}

bool ImportHistory::Open(const std::string& path, std::string* error) {
    MakeParentFolders(path);
    sqlite3* db = nullptr;
    // No lock of SQLite's own: a job uses the connection from two threads, one at a time under
    // its own lock (multi-thread mode allows that).
    const int rc = sqlite3_open_v2(
        path.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    m_db = db;
    const auto refuse = [&](bool already_set) {
        if (!already_set) Fail(error);
        Close();
        return false;
    };
    if (rc != SQLITE_OK) return refuse(false);
    // Another job writing waits a little; a writer that stays longer is a locked history.
    sqlite3_busy_timeout(m_db, 2000);
    // WAL keeps every committed transaction whole across a killed process; FULL makes each
    // commit durable, as the copies it describes are.
    if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", error) ||
        !Exec(kSchema, error))
        return refuse(true);
    m_sizes.clear();
    Statement sizes = Prepare(m_db, "SELECT DISTINCT size FROM imports");
    if (!sizes) return refuse(false);
    int src;
    while ((src = sqlite3_step(sizes.get())) == SQLITE_ROW)
        m_sizes.insert(static_cast<std::uint64_t>(sqlite3_column_int64(sizes.get(), 0)));
    if (src != SQLITE_DONE) return refuse(false);
    return true;
}

std::optional<ImportRecord> ImportHistory::Find(const ContentHash& hash, std::uint64_t size,
                                                std::string* error) {
    if (!m_db) return std::nullopt;
    Statement query = Prepare(
        m_db, (std::string(kRecordColumns) + "WHERE hash = ? AND size = ? ORDER BY id DESC LIMIT 1")
                  .c_str());
    if (!query) {
        Fail(error);
        return std::nullopt;
    }
    BindText(query.get(), 1, hash.Hex());
    sqlite3_bind_int64(query.get(), 2, static_cast<sqlite3_int64>(size));
    std::optional<ImportRecord> found;
    if (!ReadRecords(m_db, query.get(), [&](const ImportRecord& r) {
            found = r;
            return false;
        })) {
        Fail(error);
        return std::nullopt;
    }
    return found;
}

bool ImportHistory::Add(const std::vector<ImportRecord>& records, std::string* error) {
    if (!m_db) return false;
    if (records.empty()) return true;
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    Statement add = Prepare(m_db,
                            "INSERT INTO imports (hash, size, shot_time, source, volume_label, "
                            "imported_at) VALUES (?, ?, ?, ?, ?, ?)");
    Statement add_target =
        Prepare(m_db, "INSERT INTO targets (import_id, position, path, hash) VALUES (?, ?, ?, ?)");
    bool ok = add && add_target;
    for (const ImportRecord& r : records) {
        if (!ok) break;
        sqlite3_reset(add.get());
        BindText(add.get(), 1, r.hash.Hex());
        sqlite3_bind_int64(add.get(), 2, static_cast<sqlite3_int64>(r.size));
        sqlite3_bind_int64(add.get(), 3, r.shot_time);
        BindText(add.get(), 4, r.source);
        BindText(add.get(), 5, r.volume_label);
        sqlite3_bind_int64(add.get(), 6, r.imported_at);
        ok = sqlite3_step(add.get()) == SQLITE_DONE;
        const sqlite3_int64 id = sqlite3_last_insert_rowid(m_db);
        for (std::size_t k = 0; ok && k < r.targets.size(); ++k) {
            sqlite3_reset(add_target.get());
            sqlite3_bind_int64(add_target.get(), 1, id);
            sqlite3_bind_int(add_target.get(), 2, static_cast<int>(k));
            BindText(add_target.get(), 3, r.targets[k].path);
            BindText(add_target.get(), 4, r.targets[k].hash.Hex());
            ok = sqlite3_step(add_target.get()) == SQLITE_DONE;
        }
    }
    if (!ok) {
        Fail(error);
        Exec("ROLLBACK", nullptr);
        return false;
    }
    if (!Exec("COMMIT", error)) {
        Exec("ROLLBACK", nullptr);
        return false;
    }
    for (const ImportRecord& r : records)
        m_sizes.insert(r.size);
    return true;
}

bool ImportHistory::ForEach(const std::function<bool(const ImportRecord&)>& visit,
                            std::string* error) {
    if (!m_db) return false;
    Statement query = Prepare(m_db, (std::string(kRecordColumns) + "ORDER BY id DESC").c_str());
    if (!query || !ReadRecords(m_db, query.get(), visit)) return Fail(error);
    return true;
}

std::string HistoryPath() {
    return LocalDataFolder() + "/zuv/Tavio/history.sqlite";
}

}  // namespace tavio
