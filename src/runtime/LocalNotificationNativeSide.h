#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/NativeSide.h"

namespace rt {

/// The simulated native side of the local-notification extension. Supported on the iOS and Android
/// profiles only, where notifications are authorised. It keeps the scheduled notifications (none is
/// ever shown) and the badge number. Functions: "version", "isSupported", "initCore", "setup"
/// (channel id, channel name, show while active), "authorisationStatus" ("authorised" or
/// "not_determined"), "schedule" (id, channel, icon, alert, title, body, delay seconds), "cancelAll",
/// "setBadgeNumber" (n), "canOpenDeviceSettings", "openDeviceSettings", "dispose". Its events
/// (codes "authorisation:changed", "notification", "notification:selected", "action",
/// "group:selected") carry a JSON level; the simulation itself sends none.
class LocalNotificationNativeSide : public NativeSide {
public:
    /// The extension id.
    static constexpr const char* ID = "native.Notifications";

    /// One scheduled notification.
    struct Scheduled {
        int32_t id;
        std::string channel;
        std::string icon;
        std::string alert;
        std::string title;
        std::string body;
        int32_t delaySec;
    };

    /// Registers a simulated side for `ID` unless a side is registered already; answers the side in use.
    static std::shared_ptr<NativeSide> ensureRegistered();

    ExtensionValue call(const std::string& functionId, const std::vector<ExtensionValue>& args) override;

    /// The notifications waiting to be shown.
    const std::vector<Scheduled>& scheduled() const { return scheduled_; }
    /// True once "setup" ran and until "dispose".
    bool isSetUp() const { return setUp_; }
    /// The badge number last set.
    int32_t badge() const { return badge_; }
    /// Times the device settings were opened.
    int settingsOpened() const { return settingsOpened_; }

private:
    bool setUp_ = false;
    int32_t badge_ = 0;
    int settingsOpened_ = 0;
    std::vector<Scheduled> scheduled_;
};

}  // namespace rt
