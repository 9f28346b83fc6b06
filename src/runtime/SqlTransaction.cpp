/*
 * Lets active_ decide whether the transaction may still be ended: a failed commit leaves it set,
 * so the destructor can roll back.
 */
#include "runtime/SqlTransaction.h"

#include <sqlite3.h>

namespace rt {

SqlTransaction::SqlTransaction(SqlConnection& c) : conn_(c), status_(c.begin()), active_(status_.ok()) {}

SqlTransaction::~SqlTransaction() {
    // SQLite may roll back on its own after some errors, so active_ alone does not prove that a
    // transaction is open.
    if (active_ && conn_.inTransaction()) conn_.rollback();
}

SqlStatus SqlTransaction::commit() {
    if (!active_) return SqlStatus::failure(SQLITE_MISUSE, "no transaction is active");
    SqlStatus s = conn_.commit();
    if (s.ok()) active_ = false;
    return s;
}

SqlStatus SqlTransaction::rollback() {
    if (!active_) return SqlStatus::failure(SQLITE_MISUSE, "no transaction is active");
    active_ = false;
    return conn_.rollback();
}

}  // namespace rt
