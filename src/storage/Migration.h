#pragma once
#include <functional>
#include <vector>

#include "frameloft/core/BaseClass.h"
#include "runtime/Value.h"

namespace city {

/// Converts the main store's record from the old plain keys to the "System." keys in numbered
/// batches, once each: "System.MigrationNo" holds the number of batches applied and only grows.
/// Works on the record in memory; the caller flushes the store.
class Migration : public BaseClass {
public:
    /// Builds the batch list (the log name is "Migration"; nothing is ever logged).
    explicit Migration(bool enableDebugLog = false, IFLogger* logger = nullptr);

    /// Applies, in ascending order, every batch whose number is not below the stored one to `data`
    /// in place and answers it.
    rt::Value& migrate(rt::Value& data);
    /// Batch 0: the six old keys move to their "System." keys; "System.MigrationNo" = 1.
    void doBatch000();
    /// The place where a further batch would be written; not in the batch list.
    void doBatchXXX();

private:
    /// Moves `oldKey` to `newKey` through `convert`; `fallback` when the old key is absent.
    void move(const char* oldKey, const char* newKey, const std::function<rt::Value(const rt::Value&)>& convert,
              rt::Value fallback);

    rt::Value* data_ = nullptr;
    int batchNo_ = 0;
    std::vector<void (Migration::*)()> batchList_;
};

}  // namespace city
