/*
 * Wraps one SQLite handle and the statements prepared on it. Opening registers a clock-aware file
 * system once per process, opens the file through it and runs a first query to prove that the file
 * is a database. All SQL goes through the prepare step, which tracks each live statement weakly so
 * that closing can finalize it before the handle goes away. Failures travel as status values,
 * either returned directly or carried inside the prepared statement.
 */
#include "runtime/SqlConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "runtime/Clock.h"

namespace rt {

namespace {

// The Unix epoch as a Julian day number, in milliseconds.
constexpr sqlite3_int64 kUnixEpochJulianMs = 210866760000000LL;

int clockTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    *out = kUnixEpochJulianMs + wallTimeMs();
    return SQLITE_OK;
}

// The same instant as a fractional Julian day: a wall time of 0 gives 2440587.5.
int clockTime(sqlite3_vfs*, double* out) {
    *out = static_cast<double>(kUnixEpochJulianMs + wallTimeMs()) / 86400000.0;
    return SQLITE_OK;
}

// The platform's file system with the current time taken from the runtime clock, so that
// 'now' in the date functions follows a fake clock in tests and the headless program.
const char* clockVfsName() {
    // Static because SQLite keeps the pointer after registration, so the structure must outlive
    // every connection.
    static sqlite3_vfs vfs;
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        sqlite3_initialize();
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        // The 64-bit time callback exists only from interface version 2 on. Without it nothing is
        // registered, and the null name returned below makes SQLite use its default file system.
        if (!base || base->iVersion < 2) return;
        // Copying the default file system keeps all its file operations; only the name, the list
        // link and the two clock callbacks change.
        vfs = *base;
        vfs.zName = "rt-clock";
        vfs.pNext = nullptr;
        vfs.xCurrentTime = clockTime;
        vfs.xCurrentTimeInt64 = clockTimeInt64;
        // The 0 keeps the platform's file system as the default, so only connections that ask for
        // this one by name follow the runtime clock.
        ok = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    });
    return ok ? "rt-clock" : nullptr;
}

}  // namespace

SqlConnection::~SqlConnection() {
    close();
}

SqlStatus SqlConnection::statusFromDb(int rc) const {
    // Without an open handle there is no connection message, so the generic text for the code is
    // used.
    return SqlStatus::failure(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
}

SqlStatus SqlConnection::open(const std::string& path, Mode mode, bool defensive) {
    close();
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, clockVfsName());
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that holds the detailed message. It is read
        // before that handle is closed, which is required even after a failure.
        SqlStatus s = SqlStatus::failure(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return s;
    }
    db_ = db;
    path_ = path;
    mode_ = mode;
    // From here on failures carry the extended code, whose low byte is the primary one.
    sqlite3_extended_result_codes(db_, 1);
    if (defensive) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    }
    // Opening is lazy in the engine: reading the schema cookie reads the header and page 1.
    SqlStatus s = execute("PRAGMA schema_version");
    // Skipped for read-only connections, since changing the journal mode may need to write to the
    // file.
    if (s.ok() && mode == Mode::ReadWriteCreate) s = execute("PRAGMA journal_mode=DELETE");
    // The status was taken beforehand, so the caller gets the original error and a connection that
    // is closed again.
    if (!s.ok()) close();
    return s;
}

void SqlConnection::close() {
    if (!db_) return;
    for (auto& w : statements_) {
        // Statements may outlive the connection, so their handles are finalized here; an expired
        // entry belongs to a statement that is already gone.
        if (auto h = w.lock()) h->finalize();
    }
    statements_.clear();
    sqlite3_close_v2(db_);
    // The null handle makes a second close do nothing, including the one in the destructor.
    db_ = nullptr;
    path_.clear();
}

SqlStatement SqlConnection::prepare(std::string_view sql) {
    std::string text(sql);
    if (!db_) return SqlStatement(nullptr, std::move(text), SqlStatus::failure(SQLITE_MISUSE, "no database is open"));
    // Entries of destroyed statements are dropped on each call, so the list does not grow with
    // every statement ever prepared.
    statements_.erase(std::remove_if(statements_.begin(), statements_.end(), [](const auto& w) { return w.expired(); }),
                      statements_.end());
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, text.data(), static_cast<int>(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        SqlStatus s = statusFromDb(rc);
        sqlite3_finalize(stmt);
        return SqlStatement(nullptr, std::move(text), std::move(s));
    }
    // Empty text or a mere comment prepares without an error but yields no statement, so it is
    // turned into a failure here.
    if (!stmt) {
        return SqlStatement(nullptr, std::move(text), SqlStatus::failure(SQLITE_MISUSE, "the text holds no statement"));
    }
    auto h = std::make_shared<SqlStatement::Handle>();
    h->db = db_;
    h->stmt = stmt;
    // Only a weak reference is kept: the returned statement owns the handle and decides how long
    // it lives.
    statements_.push_back(h);
    return SqlStatement(std::move(h), std::move(text), {});
}

SqlStatus SqlConnection::execute(std::string_view sql, const std::vector<SqlValue>& params) {
    SqlStatement st = prepare(sql);
    // Preparing and binding can each fail, and the statement's own status then says why; it runs
    // only when both succeeded.
    if (!st.status().ok()) return st.status();
    if (!st.bindAll(params)) return st.status();
    return st.run();
}

SqlStatus SqlConnection::begin() {
    return execute("BEGIN");
}

SqlStatus SqlConnection::commit() {
    return execute("COMMIT");
}

SqlStatus SqlConnection::rollback() {
    return execute("ROLLBACK");
}

bool SqlConnection::inTransaction() const {
    // SQLite leaves autocommit mode between BEGIN and the matching COMMIT or ROLLBACK, so 0 means
    // that a transaction is open.
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

SqlStatus SqlConnection::schema(std::vector<SchemaEntry>& out) {
    out.clear();
    // An underscore is a wildcard in LIKE, so it is escaped: "sqlite_sequence" is left out while a
    // table named "sqlitedata" is listed.
    SqlStatement st = prepare(
        "SELECT type, name, tbl_name, sql FROM sqlite_master "
        "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    if (!st.status().ok()) return st.status();
    SqlStatement::Step s;
    while ((s = st.step()) == SqlStatement::Step::Row) {
        out.push_back({st.getText(0), st.getText(1), st.getText(2), st.getText(3)});
    }
    // The loop ends on completion and on error alike, and the status tells them apart. After an
    // error, out keeps the rows read so far.
    return st.status();
}

SqlStatus SqlConnection::integrityCheck() {
    SqlStatement st = prepare("PRAGMA integrity_check");
    if (!st.status().ok()) return st.status();
    std::string first;
    SqlStatement::Step s;
    // Steps through all rows although only the first text is kept, so that an error later in the
    // check is noticed too.
    while ((s = st.step()) == SqlStatement::Step::Row) {
        if (first.empty()) first = st.getText(0);
    }
    if (s == SqlStatement::Step::Error) return st.status();
    // A sound database answers with the single row "ok"; any other first row describes a problem.
    if (first == "ok") return {};
    return SqlStatus::failure(SQLITE_CORRUPT, first.empty() ? "integrity check gave no answer" : first);
}

int64_t SqlConnection::lastInsertRowId() const {
    // A closed connection answers 0, as does one that has not inserted a row yet.
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int SqlConnection::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

}  // namespace rt
