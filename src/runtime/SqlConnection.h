#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SqlStatement.h"
#include "runtime/SqlStatus.h"
#include "runtime/SqlValue.h"

struct sqlite3;

namespace rt {

/// One connection to an SQLite database file, used synchronously on the main thread.
/// Errors come back as SqlStatus values. Read-write connections use the DELETE journal mode, so
/// the database is always one self-contained file that can be copied. The date functions'
/// 'now' reads the runtime clock (rt::wallTimeMs()).
class SqlConnection {
public:
    enum class Mode {
        ReadOnly,         ///< the file must exist; nothing is written
        ReadWriteCreate,  ///< created when missing
    };
    /// One schema object as listed by sqlite_master.
    struct SchemaEntry {
        std::string type;   ///< "table", "index", "view" or "trigger"
        std::string name;   ///< the object's name
        std::string table;  ///< the table it belongs to
        std::string sql;    ///< the statement that created it
    };

    /// A closed connection.
    SqlConnection() = default;
    /// Closes.
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    /// Opens `path` (closing any open file first) and reads its header, so a file that is not a
    /// database fails here (code 26). `defensive` switches on the engine's defensive mode and
    /// distrusts the schema's functions: use it for files from outside.
    SqlStatus open(const std::string& path, Mode mode, bool defensive = false);
    /// Closes the file; statements prepared on it are finalized and fail from now on.
    void close();
    /// True while a file is open.
    bool isOpen() const { return db_ != nullptr; }
    /// The open file's path (empty when closed).
    const std::string& path() const { return path_; }
    /// The mode of the open file.
    Mode mode() const { return mode_; }

    /// Prepares one statement; check `status()` of the result.
    SqlStatement prepare(std::string_view sql);
    /// Prepares and runs one statement with positional parameters, skipping any rows.
    SqlStatus execute(std::string_view sql, const std::vector<SqlValue>& params = {});

    /// Begins a transaction.
    SqlStatus begin();
    /// Commits the open transaction.
    SqlStatus commit();
    /// Rolls the open transaction back.
    SqlStatus rollback();
    /// True while a transaction is open.
    bool inTransaction() const;

    /// Lists tables, indices, views and triggers that have creation statements (the engine's own
    /// objects and automatic indices excluded), in the order of sqlite_master.
    SqlStatus schema(std::vector<SchemaEntry>& out);
    /// Runs the engine's full integrity check: ok, or code 11 (corrupt) with the first problem.
    SqlStatus integrityCheck();

    /// Rowid of the latest insert.
    int64_t lastInsertRowId() const;
    /// Rows changed by the latest statement.
    int changes() const;

private:
    SqlStatus statusFromDb(int rc) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    Mode mode_ = Mode::ReadOnly;
    std::vector<std::weak_ptr<SqlStatement::Handle>> statements_;
};

}  // namespace rt
