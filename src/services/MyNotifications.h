#pragma once
#include "app/SystemBaseClass.h"

namespace city {

/// Local notifications, in use only after their own set-up.
class MyNotifications : public SystemBaseClass {
public:
    MyNotifications();
    /// When in use and supported, cancels every reserved notification.
    void cancelReservedNotifications();
    /// Releases the listeners and the notification service when in use.
    void dispose() override;

    /// True once set up.
    bool inUse() const { return inUse_; }

private:
    bool inUse_ = false;
};

}  // namespace city
