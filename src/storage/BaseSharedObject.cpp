/*
 * Supplies the neutral answers of a store that has no backend: null, false, -1, an empty optional
 * or no action. None of these bodies touches `data` or calls a callback, so a caller that waits
 * for an answer has to ask `transfersSaves()` first.
 */
#include "storage/BaseSharedObject.h"

namespace city {

// Being static, this is hidden and not overridden by a backend's own `getLocal`: a call through
// `BaseSharedObject::` ends here and yields nullptr.
std::shared_ptr<BaseSharedObject> BaseSharedObject::getLocal(const std::string&, const std::vector<std::string>&,
                                                             const std::string&) {
    return nullptr;
}
std::shared_ptr<BaseSharedObject> BaseSharedObject::getInstance() {
    return nullptr;
}
double BaseSharedObject::spaceAvailable() {
    return -1;
}
std::optional<std::string> BaseSharedObject::version() {
    return std::nullopt;
}
std::optional<std::string> BaseSharedObject::description() {
    return std::nullopt;
}
void BaseSharedObject::close(const std::string&) {}

// Changes made to `data` stay in memory; false tells the caller that they were not persisted.
bool BaseSharedObject::flush() {
    return false;
}
void BaseSharedObject::sendSaveCan(const std::string&, const std::string&, OkResult) {}
void BaseSharedObject::sendSaveData(SendResult) {}
void BaseSharedObject::getSaveData(const std::string&, const std::string&, OkResult) {}

void BaseSharedObject::backupEXE() {}
void BaseSharedObject::selectActionMaster(const std::string&, const Params&) {}
void BaseSharedObject::selectAction(const std::string&, const Params&) {}
void BaseSharedObject::execute(const std::string&, const Params&) {}
void BaseSharedObject::setTraceFlush(bool) {}
void BaseSharedObject::traceLastSQL() {}
// -1 keeps "no result" apart from a result with 0 rows.
int BaseSharedObject::getResultLength() {
    return -1;
}
// Null also marks the end of the rows, so a fetch loop stops at once.
rt::Value BaseSharedObject::fetchRow() {
    return nullptr;
}
void BaseSharedObject::traceRow(const rt::Value&) {}
std::optional<std::string> BaseSharedObject::getNow() {
    return std::nullopt;
}
std::optional<std::string> BaseSharedObject::getTime() {
    return std::nullopt;
}
void BaseSharedObject::deleteAction(const std::string&, const std::string&, const Params&) {}
void BaseSharedObject::updateAction(const std::string&, const rt::Value&, const std::string&, const Params&) {}
void BaseSharedObject::insertAction(const std::string&, const rt::Value&) {}

bool BaseSharedObject::isDebug() {
    return false;
}
double BaseSharedObject::size() {
    return -1;
}
void BaseSharedObject::viewAlertMessage() {}
void BaseSharedObject::clear() {}

}  // namespace city
