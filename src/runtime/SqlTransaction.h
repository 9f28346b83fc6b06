#pragma once
#include "runtime/SqlConnection.h"
#include "runtime/SqlStatus.h"

namespace rt {

/// A transaction for one scope: begun at construction, rolled back at destruction unless committed.
class SqlTransaction {
public:
    /// Begins a transaction on `c`; check `status()`.
    explicit SqlTransaction(SqlConnection& c);
    /// Rolls back when still active.
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    /// Outcome of the begin.
    const SqlStatus& status() const { return status_; }
    /// True from a successful begin until commit or rollback.
    bool active() const { return active_; }
    /// Commits; on failure the transaction stays active (and is rolled back at destruction).
    SqlStatus commit();
    /// Rolls back now.
    SqlStatus rollback();

private:
    SqlConnection& conn_;
    SqlStatus status_;
    bool active_ = false;
};

}  // namespace rt
