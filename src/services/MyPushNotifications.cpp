#include "services/MyPushNotifications.h"

namespace city {

// No push extension exists on this build's platforms yet.
MyPushNotifications::MyPushNotifications() : SystemBaseClass("MyPushNotifications", false) {
    isSupportedPlatform = false;
}

void MyPushNotifications::initialize(bool notificationsWhenActive, bool sandboxMode) {
    (void)notificationsWhenActive;
    (void)sandboxMode;
    if (!isSupportedPlatform) {
        logInfo("initialize() @ この端末はサポートされていません。");
        return;
    }
    initialized_ = true;
}

void MyPushNotifications::checkAuthStatusUpdate() {
    if (!initialized_ || registered_) return;
}

}  // namespace city
