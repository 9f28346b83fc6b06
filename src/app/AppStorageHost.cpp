#include "app/AppStorageHost.h"

#include "app/Main.h"
#include "frameloft/utility/Device.h"
#include "runtime/NativeApplication.h"

namespace city {

rt::EventDispatcher* AppStorageHost::lifecycle() {
    return &rt::NativeApplication::instance();
}

bool AppStorageHost::isAndroid() const {
    return Device::isAndroid();
}

bool AppStorageHost::isDesktop() const {
    return Device::isWindows();
}

std::string AppStorageHost::domain() const {
    return main_.domain;
}

int AppStorageHost::appID() const {
    return main_.appID;
}

}  // namespace city
