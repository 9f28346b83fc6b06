#include "storage/StorageHost.h"

namespace city {

namespace {
StorageHost* installed = nullptr;
}  // namespace

StorageHost& StorageHost::current() {
    static StorageHost fallback;
    return installed ? *installed : fallback;
}

void StorageHost::install(StorageHost* host) {
    installed = host;
}

}  // namespace city
