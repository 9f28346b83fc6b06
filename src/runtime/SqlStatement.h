#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SqlStatus.h"
#include "runtime/SqlValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

class SqlConnection;

/// A prepared statement of one SqlConnection. Values reach it only as bound parameters, never as
/// SQL text. Invariant: once its connection closes, the statement is finalized and every call fails
/// (SQLITE_MISUSE) instead of touching a closed database.
class SqlStatement {
public:
    /// What one step produced.
    enum class Step { Row, Done, Error };

    /// An empty statement (not prepared).
    SqlStatement() = default;
    /// Finalizes the statement.
    ~SqlStatement();
    SqlStatement(SqlStatement&&) noexcept;
    SqlStatement& operator=(SqlStatement&&) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    /// True when prepared and its connection is still open.
    bool valid() const;
    /// Outcome of the latest preparation, bind or step.
    const SqlStatus& status() const { return status_; }
    /// The statement's SQL text.
    const std::string& sql() const { return sql_; }

    /// Number of parameters (the highest index).
    int parameterCount() const;
    /// Binds parameter `index` (1-based, as ?1 or the n-th ?).
    bool bind(int index, const SqlValue& v);
    /// Binds a named parameter: ":key", "@key", "$key", or a bare "key" (tried with each prefix).
    bool bind(std::string_view name, const SqlValue& v);
    /// Binds `values` to the parameters 1, 2, ... in order; parameters beyond them become null.
    bool bindAll(const std::vector<SqlValue>& values);
    /// Sets every parameter back to null.
    void clearBindings();

    /// Runs to the next row. After Done or Error the statement is reset (locks released) and
    /// the next step starts over; bindings stay.
    Step step();
    /// Steps until done (rows are skipped), for statements that change data.
    SqlStatus run();
    /// Abandons the current run; bindings stay.
    void reset();

    /// Number of result columns.
    int columnCount() const;
    /// Name of column `i` (0-based).
    std::string columnName(int i) const;
    /// Index of the column named `name` (ASCII case-insensitive), or -1.
    int columnIndex(std::string_view name) const;
    /// Type of column `i` in the current row.
    SqlValue::Type columnType(int i) const;
    /// True when column `i` of the current row is null.
    bool isNull(int i) const { return columnType(i) == SqlValue::Type::Null; }
    /// Column `i` of the current row as an integer (SQLite's conversions; null is 0).
    int64_t getInt(int i) const;
    /// Column `i` as a real.
    double getReal(int i) const;
    /// Column `i` as text (null is empty).
    std::string getText(int i) const;
    /// Column `i` with its own type.
    SqlValue get(int i) const;
    /// Column by name; an unknown name reads as null.
    bool isNull(std::string_view name) const { return isNull(columnIndex(name)); }
    /// Column by name as an integer (0 when unknown).
    int64_t getInt(std::string_view name) const { return getInt(columnIndex(name)); }
    /// Column by name as a real.
    double getReal(std::string_view name) const { return getReal(columnIndex(name)); }
    /// Column by name as text.
    std::string getText(std::string_view name) const { return getText(columnIndex(name)); }
    /// Column by name with its own type.
    SqlValue get(std::string_view name) const { return get(columnIndex(name)); }

private:
    friend class SqlConnection;
    /// Shared with the connection, which finalizes it when closing.
    struct Handle {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        ~Handle();
        void finalize();
    };
    SqlStatement(std::shared_ptr<Handle> h, std::string sql, SqlStatus status);
    bool checkValid();
    bool bindChecked(int index, const SqlValue& v);
    bool columnOk(int i) const;
    void failFromDb(int rc);

    std::shared_ptr<Handle> h_;
    std::string sql_;
    SqlStatus status_;
    bool hasRow_ = false;
};

}  // namespace rt
