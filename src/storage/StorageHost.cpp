/*
 * Holds the host pointer that current() hands out, with a default host behind it, and builds the
 * stores' screens on the root that the host's virtual root() returns.
 */
#include "storage/StorageHost.h"

#include "storage/MfoAlertDialog.h"
#include "storage/OneSQLErrorScreen.h"

namespace city {

namespace {
StorageHost* installed = nullptr;
}  // namespace

StorageHost& StorageHost::current() {
    // Never destroyed: stores released during static destruction may still ask for it.
    static StorageHost* fallback = new StorageHost;
    // Decided on each call, so a reference kept from earlier does not follow a later install().
    return installed ? *installed : *fallback;
}

void StorageHost::install(StorageHost* host) {
    installed = host;
}

std::shared_ptr<ResetDialogScreen> StorageHost::makeResetDialog() {
    rt::DisplayObjectContainer* r = root();
    return r ? MfoAlertDialog::create(r) : nullptr;
}

std::shared_ptr<SqlErrorScreen> StorageHost::makeSqlErrorScreen() {
    rt::DisplayObjectContainer* r = root();
    return r ? std::make_shared<OneSQLErrorScreen>(r) : nullptr;
}

}  // namespace city
