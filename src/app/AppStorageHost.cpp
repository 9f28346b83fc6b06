/*
 * Each answer is read from the application object, the device helper or the native runtime at the
 * moment of the call, so nothing is cached here and a changed setting shows at the next call.
 */
#include "app/AppStorageHost.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "frameloft/utility/Device.h"
#include "runtime/NativeApplication.h"
#include "services/SysUtil.h"

namespace city {

rt::EventDispatcher* AppStorageHost::lifecycle() {
    return &rt::NativeApplication::instance();
}

rt::DisplayObjectContainer* AppStorageHost::root() {
    return &main_;
}

bool AppStorageHost::paused() const {
    return main_.chudanFlg == 1;
}

int AppStorageHost::displayWidth() const {
    return main_.displayWidth;
}

int AppStorageHost::displayHeight() const {
    return main_.displayHeight;
}

// The registry stays owned by the application object. Start-up creates it after opening the
// stores, so the result is null until then.
MyClickManager* AppStorageHost::clickManager() {
    return main_.myClickManager.get();
}

std::shared_ptr<BaseSharedObject> AppStorageHost::mainStore() {
    return main_.so;
}

void AppStorageHost::openContact() {
    SysUtil::openContact();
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
