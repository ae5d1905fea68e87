#include "history/import_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/file_ops.h"
#include "platform/file_status.h"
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
    " imported_at INTEGER NOT NULL,"
    " verified INTEGER NOT NULL DEFAULT 1);"
    "CREATE INDEX IF NOT EXISTS imports_by_hash ON imports(hash, size);"
    "CREATE TABLE IF NOT EXISTS targets ("
    " import_id INTEGER NOT NULL REFERENCES imports(id),"
    " position INTEGER NOT NULL,"
    " path TEXT NOT NULL,"
    " hash TEXT NOT NULL,"
    " PRIMARY KEY (import_id, position));";

// After the schema: histories written before copies were recorded unverified hold only verified
// records.
constexpr const char* kUnverifiedSchema =
    "CREATE INDEX IF NOT EXISTS imports_unverified ON imports(source) WHERE verified = 0;"
    "CREATE INDEX IF NOT EXISTS targets_by_path ON targets(path);";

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

constexpr const char* kTargetsOfImport =
    "SELECT path, hash FROM targets WHERE import_id = ? ORDER BY position";

// Reads the imports that `query` selects (id first, then the record's columns) with their
// targets, read with `cached_targets` (kTargetsOfImport) when given.
bool ReadRecords(sqlite3* db, sqlite3_stmt* query,
                 const std::function<bool(const ImportRecord&)>& visit,
                 sqlite3_stmt* cached_targets = nullptr) {
    Statement own;
    if (!cached_targets) own = Prepare(db, kTargetsOfImport);
    sqlite3_stmt* const targets = cached_targets ? cached_targets : own.get();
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
        r.verified = sqlite3_column_int(query, 7) != 0;
        r.original_deleted = sqlite3_column_int(query, 8) != 0;
        sqlite3_reset(targets);
        sqlite3_bind_int64(targets, 1, id);
        int trc;
        while ((trc = sqlite3_step(targets)) == SQLITE_ROW) {
            r.targets.push_back(
                {Text(targets, 0), ContentHash::FromHex(Text(targets, 1)).value_or(ContentHash{})});
        }
        if (trc != SQLITE_DONE) return false;
        if (!visit(r)) return true;
    }
    return rc == SQLITE_DONE;
}

// The columns a record is read from; a history written before deleted originals were recorded
// and opened only to read answers 0 for them.
std::string RecordColumns(bool with_deleted) {
    return std::string(
               "SELECT id, hash, size, shot_time, source, volume_label, imported_at, "
               "verified, ") +
           (with_deleted ? "original_deleted" : "0") + " FROM imports ";
}

bool HasColumn(sqlite3* db, const char* table, const char* column) {
    Statement info = Prepare(db, (std::string("PRAGMA table_info(") + table + ")").c_str());
    while (info && sqlite3_step(info.get()) == SQLITE_ROW)
        if (Text(info.get(), 1) == column) return true;
    return false;
}

// The path as an SQLite file URI: every byte but letters, digits and "/._~-" percent-encoded.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            c == '/' || c == '.' || c == '_' || c == '~' || c == '-') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[b >> 4];
            uri += kHex[b & 15];
        }
    }
    return uri;
}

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
    m_cached.clear();  // finalized before their connection
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_sizes.clear();
    m_write_refusal.clear();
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

bool ImportHistory::Open(const std::string& path, std::string* error, Sleeper wait) {
    m_wait = std::move(wait);
    m_write_refusal.clear();
    int code = SQLITE_OK;
    if (OpenToWrite(path, error, &code)) return true;
    // A history that can be read but not written (a read-only folder, file or file system) is
    // still read; a write then fails, and WriteRefusal says why beforehand.
    const int primary = code & 0xff;
    if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN && primary != SQLITE_PERM &&
        primary != SQLITE_AUTH)
        return false;
    const FileStatus st = ReadFileStatus(path);
    if (!st.is_regular || !OpenToRead(path)) return false;
    m_write_refusal = error && !error->empty() ? *error : "it is read-only";
    return true;
}

int ImportHistory::WaitWhileBusy(void* self, int waits_so_far) {
    // SQLite's own steps (sqlite3_busy_timeout): short at first, for a writer about to finish.
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kLimitMs = 2000;
    constexpr int kCount = static_cast<int>(sizeof kSteps / sizeof kSteps[0]);
    int waited = 0;
    for (int k = 0; k < waits_so_far; ++k)
        waited += kSteps[std::min(k, kCount - 1)];
    const int step = std::min(kSteps[std::min(waits_so_far, kCount - 1)], kLimitMs - waited);
    if (step <= 0) return 0;
    static_cast<ImportHistory*>(self)->m_wait(std::chrono::milliseconds(step));
    return 1;
}

bool ImportHistory::OpenToWrite(const std::string& path, std::string* error, int* code) {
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
        *code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
        Close();
        return false;
    };
    if (rc != SQLITE_OK) return refuse(false);
    // Another job writing waits a little; a writer that stays longer is a locked history.
    sqlite3_busy_handler(m_db, &ImportHistory::WaitWhileBusy, this);
    // WAL keeps every committed transaction whole across a killed process, and NORMAL commits
    // without a sync of their own; the commits that mark copies verified are synced
    // (Transaction), as the copies they describe are.
    if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;",
              error) ||
        !Exec(kSchema, error))
        return refuse(true);
    if (!HasColumn(m_db, "imports", "verified") &&
        !Exec("ALTER TABLE imports ADD COLUMN verified INTEGER NOT NULL DEFAULT 1", error))
        return refuse(true);
    if (!HasColumn(m_db, "imports", "original_deleted") &&
        !Exec("ALTER TABLE imports ADD COLUMN original_deleted INTEGER NOT NULL DEFAULT 0", error))
        return refuse(true);
    m_deleted_column = true;
    if (!Exec(kUnverifiedSchema, error)) return refuse(true);
    if (!ReadSizes(path)) return refuse(false);
    return true;
}

bool ImportHistory::OpenToRead(const std::string& path) {
    // Read-only first, which still sees what a killed job left in the write-ahead log; where even
    // the log's index cannot be made (a read-only folder), as an unchanging file.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(
            (FileUri(path) + mode).c_str(), &db,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
            nullptr);
        m_db = db;
        m_deleted_column = rc == SQLITE_OK && HasColumn(m_db, "imports", "original_deleted");
        if (rc == SQLITE_OK && ReadSizes(path)) return true;
        Close();
    }
    return false;
}

bool ImportHistory::ReadSizes(const std::string& path) {
    const FileStatus opened = ReadFileStatus(path);
    m_path = path;
    m_device = opened.device;
    m_inode = opened.inode;
    m_sizes.clear();
    Statement sizes = Prepare(m_db, "SELECT DISTINCT size FROM imports WHERE verified = 1");
    if (!sizes) return false;
    int src;
    while ((src = sqlite3_step(sizes.get())) == SQLITE_ROW)
        m_sizes.insert(static_cast<std::uint64_t>(sqlite3_column_int64(sizes.get(), 0)));
    return src == SQLITE_DONE;
}

std::optional<ImportRecord> ImportHistory::Find(const ContentHash& hash, std::uint64_t size,
                                                std::string* error) {
    if (!m_db) return std::nullopt;
    Statement query =
        Prepare(m_db, (RecordColumns(m_deleted_column) +
                       "WHERE hash = ? AND size = ? AND verified = 1 ORDER BY id DESC LIMIT 1")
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

std::vector<ImportRecord> ImportHistory::Collect(sqlite3_stmt* query, std::string* error) {
    std::vector<ImportRecord> found;
    if (!query || !ReadRecords(m_db, query, [&](const ImportRecord& r) {
            found.push_back(r);
            return true;
        })) {
        Fail(error);
        found.clear();
    }
    return found;
}

std::vector<ImportRecord> ImportHistory::FindUnverified(const std::string& source,
                                                        std::uint64_t size, std::string* error) {
    if (!m_db) return {};
    Statement query =
        Prepare(m_db, (RecordColumns(m_deleted_column) +
                       "WHERE source = ? AND size = ? AND verified = 0 ORDER BY id DESC")
                          .c_str());
    if (query) {
        BindText(query.get(), 1, source);
        sqlite3_bind_int64(query.get(), 2, static_cast<sqlite3_int64>(size));
    }
    return Collect(query.get(), error);
}

std::vector<ImportRecord> ImportHistory::FindByTarget(const std::string& target,
                                                      std::string* error) {
    if (!m_db) return {};
    Statement query = Prepare(m_db, (RecordColumns(m_deleted_column) +
                                     "WHERE id IN (SELECT import_id FROM targets WHERE path = ?) "
                                     "ORDER BY id DESC")
                                        .c_str());
    if (query) BindText(query.get(), 1, target);
    return Collect(query.get(), error);
}

bool ImportHistory::Transaction(bool durable, const std::function<bool()>& write,
                                std::string* error) {
    if (!m_db) return false;
    // The setting holds for the commits that follow; none is open here.
    if (durable && !Exec("PRAGMA synchronous=FULL", error)) return false;
    bool ok = Exec("BEGIN IMMEDIATE", error);
    if (ok && !write()) {
        Fail(error);
        Exec("ROLLBACK", nullptr);
        ok = false;
    } else if (ok && !Exec("COMMIT", error)) {
        Exec("ROLLBACK", nullptr);
        ok = false;
    }
    if (durable) Exec("PRAGMA synchronous=NORMAL", nullptr);
    return ok;
}

void ImportHistory::Finalize::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}

sqlite3_stmt* ImportHistory::Cached(const std::string& sql) {
    auto found = m_cached.find(sql);
    if (found == m_cached.end()) {
        Statement prepared = Prepare(m_db, sql.c_str());
        if (!prepared) return nullptr;
        found = m_cached.emplace(sql, std::unique_ptr<sqlite3_stmt, Finalize>(prepared.release()))
                    .first;
    }
    sqlite3_stmt* const s = found->second.get();
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
}

bool ImportHistory::Insert(const ImportRecord& r) {
    sqlite3_stmt* const add = Cached(
        "INSERT INTO imports (hash, size, shot_time, source, volume_label, imported_at, verified, "
        "original_deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* const add_target =
        Cached("INSERT INTO targets (import_id, position, path, hash) VALUES (?, ?, ?, ?)");
    if (!add || !add_target) return false;
    // An unverified record's hashes may not be known yet.
    const auto hex = [&r](const ContentHash& h) {
        return r.verified || !(h == ContentHash{}) ? h.Hex() : std::string();
    };
    BindText(add, 1, hex(r.hash));
    sqlite3_bind_int64(add, 2, static_cast<sqlite3_int64>(r.size));
    sqlite3_bind_int64(add, 3, r.shot_time);
    BindText(add, 4, r.source);
    BindText(add, 5, r.volume_label);
    sqlite3_bind_int64(add, 6, r.imported_at);
    sqlite3_bind_int(add, 7, r.verified ? 1 : 0);
    sqlite3_bind_int(add, 8, r.original_deleted ? 1 : 0);
    if (sqlite3_step(add) != SQLITE_DONE) return false;
    const sqlite3_int64 id = sqlite3_last_insert_rowid(m_db);
    for (std::size_t k = 0; k < r.targets.size(); ++k) {
        sqlite3_reset(add_target);
        sqlite3_bind_int64(add_target, 1, id);
        sqlite3_bind_int(add_target, 2, static_cast<int>(k));
        BindText(add_target, 3, r.targets[k].path);
        BindText(add_target, 4, hex(r.targets[k].hash));
        if (sqlite3_step(add_target) != SQLITE_DONE) return false;
    }
    return true;
}

bool ImportHistory::RemoveUnverified(const ImportRecord& r) {
    if (r.targets.empty()) return true;
    sqlite3_stmt* const ids = Cached(
        "SELECT i.id FROM imports i JOIN targets t ON t.import_id = i.id "
        "AND t.position = 0 WHERE i.verified = 0 AND i.source = ? AND t.path = ?");
    sqlite3_stmt* const drop_targets = Cached("DELETE FROM targets WHERE import_id = ?");
    sqlite3_stmt* const drop = Cached("DELETE FROM imports WHERE id = ?");
    if (!ids || !drop_targets || !drop) return false;
    BindText(ids, 1, r.source);
    BindText(ids, 2, r.targets.front().path);
    std::vector<sqlite3_int64> found;
    int rc;
    while ((rc = sqlite3_step(ids)) == SQLITE_ROW)
        found.push_back(sqlite3_column_int64(ids, 0));
    if (rc != SQLITE_DONE) return false;
    for (const sqlite3_int64 id : found) {
        for (sqlite3_stmt* s : {drop_targets, drop}) {
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, id);
            if (sqlite3_step(s) != SQLITE_DONE) return false;
        }
    }
    return true;
}

bool ImportHistory::RecordedAlready(const ImportRecord& r, bool& known) {
    sqlite3_stmt* const query =
        Cached(RecordColumns(m_deleted_column) +
               "WHERE hash = ? AND size = ? AND source = ? AND verified = 1");
    sqlite3_stmt* const targets = Cached(kTargetsOfImport);
    if (!query || !targets) return false;
    BindText(query, 1, r.hash.Hex());
    sqlite3_bind_int64(query, 2, static_cast<sqlite3_int64>(r.size));
    BindText(query, 3, r.source);
    known = false;
    const auto same_targets = [&r](const ImportRecord& other) {
        if (other.targets.size() != r.targets.size()) return false;
        for (std::size_t k = 0; k < r.targets.size(); ++k)
            if (other.targets[k].path != r.targets[k].path ||
                !(other.targets[k].hash == r.targets[k].hash))
                return false;
        return true;
    };
    return ReadRecords(
        m_db, query,
        [&](const ImportRecord& other) {
            known = same_targets(other);
            return !known;
        },
        targets);
}

bool ImportHistory::MarkOriginalDeleted(const ImportRecord& r) {
    sqlite3_stmt* const mark = Cached(
        "UPDATE imports SET original_deleted = 1 "
        "WHERE hash = ? AND size = ? AND source = ? AND verified = 1");
    if (!mark) return false;
    BindText(mark, 1, r.hash.Hex());
    sqlite3_bind_int64(mark, 2, static_cast<sqlite3_int64>(r.size));
    BindText(mark, 3, r.source);
    return sqlite3_step(mark) == SQLITE_DONE;
}

bool ImportHistory::Add(const std::vector<ImportRecord>& records, std::string* error) {
    return Settle(records, {}, error);
}

bool ImportHistory::AddUnverified(const std::vector<ImportRecord>& records, std::string* error) {
    if (!m_db) return false;
    if (records.empty()) return true;
    return Transaction(
        false,
        [&] {
            for (ImportRecord r : records) {
                r.verified = false;
                if (!RemoveUnverified(r) || !Insert(r)) return false;
            }
            return true;
        },
        error);
}

bool ImportHistory::Settle(const std::vector<ImportRecord>& verified,
                           const std::vector<ImportRecord>& dropped, std::string* error) {
    if (!m_db) return false;
    if (verified.empty() && dropped.empty()) return true;
    const bool ok = Transaction(
        true,
        [&] {
            for (const ImportRecord& r : dropped)
                if (!RemoveUnverified(r)) return false;
            for (ImportRecord r : verified) {
                r.verified = true;
                if (!RemoveUnverified(r)) return false;
                // A rerun settles again what an earlier run recorded whole: kept once.
                bool known = false;
                if (!RecordedAlready(r, known)) return false;
                if (!known && !Insert(r)) return false;
                if (known && r.original_deleted && !MarkOriginalDeleted(r)) return false;
            }
            return true;
        },
        error);
    if (ok)
        for (const ImportRecord& r : verified)
            m_sizes.insert(r.size);
    return ok;
}

bool ImportHistory::ForEach(const std::function<bool(const ImportRecord&)>& visit,
                            std::string* error, bool unverified) {
    if (!m_db) return false;
    Statement query = Prepare(m_db, (RecordColumns(m_deleted_column) +
                                     (unverified ? "" : "WHERE verified = 1 ") + "ORDER BY id DESC")
                                        .c_str());
    if (!query || !ReadRecords(m_db, query.get(), visit)) return Fail(error);
    return true;
}

bool ImportHistory::StillAtPath() const {
    if (!m_db) return false;
    const FileStatus now = ReadFileStatus(m_path);
    return now.exists && now.device == m_device && now.inode == m_inode;
}

std::string HistoryPath() {
    return LocalDataFolder() + "/zuv/Tavio/history.sqlite";
}

}  // namespace tavio
