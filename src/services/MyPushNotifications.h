#pragma once
#include "app/SystemBaseClass.h"

namespace city {

/// Push notifications (APNs on iOS, FCM otherwise), set up by `initialize` where supported.
class MyPushNotifications : public SystemBaseClass {
public:
    MyPushNotifications();
    /// Sets the push service up where supported (category "NEWS", channels "news_channel", "default_channel").
    void initialize(bool notificationsWhenActive = false, bool sandboxMode = false);
    /// When set up and not yet registered, registers once permission has been granted.
    void checkAuthStatusUpdate();

    /// True once set up.
    bool isInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
    bool registered_ = false;
};

}  // namespace city
