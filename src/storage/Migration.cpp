/*
 * Upgrades a stored record in place by running the batches its saved number has not yet passed.
 * The record is lent to them through data_ for the length of one migrate call. Old keys are left
 * as null, which still counts as present, so repeating a batch would overwrite converted values
 * with null.
 */
#include "storage/Migration.h"

namespace city {

namespace {
rt::Value unchanged(const rt::Value& v) {
    return v;
}
/// True for the number 1, the text "1" and true (loose equality with 1).
rt::Value equalsOne(const rt::Value& v) {
    if (v.isNumber() || v.isText() || v.isBool()) return rt::Value(v.toNumber() == 1);
    return rt::Value(false);
}
}  // namespace

Migration::Migration(bool enableDebugLog, IFLogger* logger) : BaseClass("Migration", enableDebugLog, logger) {
    // The position in this list is the batch number, so new batches go at the end.
    batchList_.push_back(&Migration::doBatch000);
}

rt::Value& Migration::migrate(rt::Value& data) {
    data_ = &data;
    // A key present with null counts as present; a missing or non-numeric value reads 0.
    batchNo_ = data.has("System.MigrationNo") ? data["System.MigrationNo"].toInt() : 0;
    // With one batch, a stored 0 runs it and a stored 1 runs nothing.
    for (int n = 0; n < static_cast<int>(batchList_.size()); ++n)
        if (n >= batchNo_) (this->*batchList_[n])();
    data_ = nullptr;
    return data;
}

void Migration::move(const char* oldKey, const char* newKey, const std::function<rt::Value(const rt::Value&)>& convert,
                     rt::Value fallback) {
    rt::Value& d = *data_;
    if (d.has(oldKey)) {
        rt::Value converted = convert(d[oldKey]);
        d[newKey] = std::move(converted);
        d[oldKey] = nullptr;
    } else {
        d[newKey] = std::move(fallback);
    }
}

void Migration::doBatch000() {
    if (!data_) return;
    rt::Value& d = *data_;
    // This key wins over the plain lastAppData, whose value is then dropped.
    if (d.has("System.LastAppData")) {
        rt::Value v = d["System.LastAppData"];
        d["System.LastLaunch"] = std::move(v);
        d["System.LastAppData"] = nullptr;
        d["lastAppData"] = nullptr;
    } else {
        move("lastAppData", "System.LastLaunch", unchanged, 0);
    }
    move("event_user_kubun", "System.EventUserKubun", unchanged, 0);
    // The text "1" becomes true, the number 2 false.
    move("pushFlg", "System.QvPushFlg", equalsOne, false);
    move("noad", "System.NoAds", equalsOne, false);
    move("system_qm_user_id", "System.QMUserId", unchanged, "");
    move("system_refund_count", "System.RefundCount", unchanged, 0);
    d["System.MigrationNo"] = 1;
}

void Migration::doBatchXXX() {}

}  // namespace city
