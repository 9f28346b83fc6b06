#include "services/MyNotifications.h"

namespace city {

MyNotifications::MyNotifications() : SystemBaseClass("MyNotifications", false) {}

void MyNotifications::cancelReservedNotifications() {
    if (!inUse_ || !isSupportedPlatform) return;
}

void MyNotifications::dispose() {
    inUse_ = false;
    SystemBaseClass::dispose();
}

}  // namespace city
