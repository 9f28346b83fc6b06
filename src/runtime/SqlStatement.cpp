/*
 * Runs one prepared SQLite statement: values are bound, step() moves through the rows, and the
 * getters read the current one. The sqlite3_stmt sits in a shared Handle that can be finalized
 * while this object still exists, so valid() is tested before the statement is touched. Binding
 * and stepping record their outcome in status_, while the column getters report no error and fall
 * back to null, 0 or empty text. hasRow_ links the two halves: a step that yields a row sets it,
 * and the end of the rows, an error or reset() clears it.
 */
#include "runtime/SqlStatement.h"

#include <sqlite3.h>

#include <cctype>

namespace rt {

namespace {
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for most negative values, and bytes above 127 are
        // negative where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}
}  // namespace

SqlStatement::Handle::~Handle() {
    finalize();
}

void SqlStatement::Handle::finalize() {
    if (stmt) sqlite3_finalize(stmt);
    // With both pointers cleared, a second call, such as the one from the destructor, does
    // nothing, and valid() can tell that the statement is gone.
    stmt = nullptr;
    db = nullptr;
}

SqlStatement::SqlStatement(std::shared_ptr<Handle> h, std::string sql, SqlStatus status)
    : h_(std::move(h)), sql_(std::move(sql)), status_(std::move(status)) {}

SqlStatement::~SqlStatement() = default;
SqlStatement::SqlStatement(SqlStatement&&) noexcept = default;
SqlStatement& SqlStatement::operator=(SqlStatement&&) noexcept = default;

bool SqlStatement::valid() const {
    return h_ && h_->stmt;
}

bool SqlStatement::checkValid() {
    if (valid()) return true;
    // An earlier failure stays in place, so the first cause is not overwritten by SQLITE_MISUSE.
    if (status_.ok()) {
        status_ = SqlStatus::failure(
            SQLITE_MISUSE, h_ ? "the connection of this statement is closed" : "the statement is not prepared");
    }
    hasRow_ = false;
    return false;
}

void SqlStatement::failFromDb(int rc) {
    // sqlite3_errmsg describes the latest call on the connection, so this has to run before
    // another call replaces the message. Without an open database only the general text for the
    // code is left.
    status_ = SqlStatus::failure(rc, h_ && h_->db ? sqlite3_errmsg(h_->db) : sqlite3_errstr(rc));
}

int SqlStatement::parameterCount() const {
    return valid() ? sqlite3_bind_parameter_count(h_->stmt) : 0;
}

bool SqlStatement::bindChecked(int index, const SqlValue& v) {
    int rc = SQLITE_OK;
    sqlite3_stmt* s = h_->stmt;
    switch (v.type()) {
        case SqlValue::Type::Null:
            rc = sqlite3_bind_null(s, index);
            break;
        case SqlValue::Type::Int:
            rc = sqlite3_bind_int64(s, index, v.asInt());
            break;
        case SqlValue::Type::Real:
            rc = sqlite3_bind_double(s, index, v.asReal());
            break;
        case SqlValue::Type::Text: {
            const std::string t = v.asText();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because t dies at the end of this
            // case. The explicit size keeps text with embedded zero bytes whole.
            rc = sqlite3_bind_text64(s, index, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
    }
    if (rc != SQLITE_OK) {
        failFromDb(rc);
        return false;
    }
    status_ = {};
    return true;
}

bool SqlStatement::bind(int index, const SqlValue& v) {
    if (!checkValid()) return false;
    // Parameters count from 1, so with three of them both 0 and 4 are refused here.
    if (index < 1 || index > sqlite3_bind_parameter_count(h_->stmt)) {
        status_ = SqlStatus::failure(SQLITE_RANGE, "no parameter number " + std::to_string(index));
        return false;
    }
    return bindChecked(index, v);
}

bool SqlStatement::bind(std::string_view name, const SqlValue& v) {
    if (!checkValid()) return false;
    int index = 0;
    const std::string n(name);
    if (!n.empty() && (n[0] == ':' || n[0] == '@' || n[0] == '$')) {
        index = sqlite3_bind_parameter_index(h_->stmt, n.c_str());
    } else {
        for (const char* prefix : {":", "@", "$"}) {
            // A bare "id" is looked up as ":id", "@id" and "$id", and the first match wins: if the
            // SQL holds both ":id" and "@id", just ":id" is bound. SQLite answers 0 for an unknown
            // name.
            index = sqlite3_bind_parameter_index(h_->stmt, (prefix + n).c_str());
            if (index) break;
        }
    }
    if (index == 0) {
        status_ = SqlStatus::failure(SQLITE_RANGE, "no parameter named " + n);
        return false;
    }
    return bindChecked(index, v);
}

bool SqlStatement::bindAll(const std::vector<SqlValue>& values) {
    // Old values would otherwise survive in the parameters beyond the list. A list that is too
    // long fails at the first extra value, with the earlier ones already bound.
    clearBindings();
    for (size_t i = 0; i < values.size(); ++i) {
        if (!bind(static_cast<int>(i) + 1, values[i])) return false;
    }
    return checkValid();
}

void SqlStatement::clearBindings() {
    if (valid()) sqlite3_clear_bindings(h_->stmt);
}

SqlStatement::Step SqlStatement::step() {
    if (!checkValid()) return Step::Error;
    const int rc = sqlite3_step(h_->stmt);
    if (rc == SQLITE_ROW) {
        status_ = {};
        hasRow_ = true;
        return Step::Row;
    }
    hasRow_ = false;
    if (rc == SQLITE_DONE) {
        status_ = {};
        // SQLite refuses to bind while a run is in progress, so this reset is what allows new
        // values right after Done.
        sqlite3_reset(h_->stmt);
        return Step::Done;
    }
    // The message is taken before the reset, which is itself a call on the same connection.
    failFromDb(rc);
    sqlite3_reset(h_->stmt);
    return Step::Error;
}

SqlStatus SqlStatement::run() {
    Step s;
    while ((s = step()) == Step::Row) {
    }
    return status_;
}

void SqlStatement::reset() {
    hasRow_ = false;
    if (valid()) sqlite3_reset(h_->stmt);
}

int SqlStatement::columnCount() const {
    return valid() ? sqlite3_column_count(h_->stmt) : 0;
}

std::string SqlStatement::columnName(int i) const {
    if (!valid() || i < 0 || i >= sqlite3_column_count(h_->stmt)) return {};
    const char* n = sqlite3_column_name(h_->stmt, i);
    return n ? n : "";
}

int SqlStatement::columnIndex(std::string_view name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* c = sqlite3_column_name(h_->stmt, i);
        // With duplicate column names the lowest index wins. An unusable statement has 0 columns
        // and so gives -1.
        if (c && equalsNoCase(c, name)) return i;
    }
    return -1;
}

bool SqlStatement::columnOk(int i) const {
    // SQLite leaves column reads undefined without a current row or with an index out of range.
    // The -1 of columnIndex() is stopped here too, which is how an unknown name comes to read as
    // null, 0 or empty text.
    return valid() && hasRow_ && i >= 0 && i < sqlite3_column_count(h_->stmt);
}

SqlValue::Type SqlStatement::columnType(int i) const {
    if (!columnOk(i)) return SqlValue::Type::Null;
    switch (sqlite3_column_type(h_->stmt, i)) {
        case SQLITE_INTEGER:
            return SqlValue::Type::Int;
        case SQLITE_FLOAT:
            return SqlValue::Type::Real;
        case SQLITE_NULL:
            return SqlValue::Type::Null;
        default:
            return SqlValue::Type::Text;  // text, and blobs read as their bytes
    }
}

int64_t SqlStatement::getInt(int i) const {
    return columnOk(i) ? sqlite3_column_int64(h_->stmt, i) : 0;
}

double SqlStatement::getReal(int i) const {
    return columnOk(i) ? sqlite3_column_double(h_->stmt, i) : 0;
}

std::string SqlStatement::getText(int i) const {
    if (!columnOk(i)) return {};
    // The text is fetched before its size: sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then counts the converted bytes.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(h_->stmt, i));
    const int n = sqlite3_column_bytes(h_->stmt, i);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

SqlValue SqlStatement::get(int i) const {
    // The type is asked for before the value, since a converting read can make a later
    // sqlite3_column_type meaningless.
    switch (columnType(i)) {
        case SqlValue::Type::Int:
            return SqlValue(getInt(i));
        case SqlValue::Type::Real:
            return SqlValue(getReal(i));
        case SqlValue::Type::Text:
            return SqlValue(getText(i));
        case SqlValue::Type::Null:
            break;
    }
    return {};
}

}  // namespace rt
