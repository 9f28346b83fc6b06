/*
 * Gives derived classes access to the Main instance and, through it, to the key-value store. The
 * constructor fetches the instance and dispose() drops it; from then on reads return the caller's
 * default, while writes and flushes do nothing.
 */
#include "app/SystemBaseClass.h"

#include "app/Main.h"
#include "storage/BaseSharedObject.h"

namespace city {

SystemBaseClass::SystemBaseClass(std::string n, bool enableDebugLog, IFLogger* l)
    : BaseClass(std::move(n), enableDebugLog, l), main(Main::getInstance()) {
    isActive = true;
}

void SystemBaseClass::dispose() {
    main = nullptr;
    isDisposed = true;
}

void SystemBaseClass::exit() {
    // Runs first, so main is already null while BaseClass::exit() executes.
    dispose();
    BaseClass::exit();
}

void SystemBaseClass::onActivate() {
    BaseClass::onActivate();
}

void SystemBaseClass::onDeactivate() {
    BaseClass::onDeactivate();
}

rt::Value SystemBaseClass::getFromDB(std::string_view key, rt::Value defaultValue) const {
    if (!main || !main->so) return defaultValue;
    const rt::Value& v = main->so->data.get(key);
    return v.isNullish() ? defaultValue : v;
}

void SystemBaseClass::setForDB(std::string_view key, rt::Value value, bool flush) {
    if (!main || !main->so) return;
    main->so->data[key] = std::move(value);
    if (flush) flushDB();
}

void SystemBaseClass::flushDB() {
    if (main && main->so) main->so->flush();
}

}  // namespace city
