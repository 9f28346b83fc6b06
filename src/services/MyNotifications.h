#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"

namespace rt {
class ExtensionContext;
}

namespace city {

/// Local notifications on one channel ("app_channel", "アプリからのお知らせ"). Off until `initialize`;
/// while off (as the game leaves it) every operation only logs. Unsupported on the desktop build.
class MyNotifications : public SystemBaseClass {
public:
    /// The one channel.
    static constexpr const char* CHANNEL_ID = "app_channel";
    static constexpr const char* CHANNEL_NAME = "アプリからのお知らせ";

    /// Logs the extension's version and takes its support flag; switches nothing on.
    explicit MyNotifications(bool enableDebugLog = false);
    ~MyNotifications() override;

    /// Switches local notifications on where supported (shown while active only with the flag).
    void initialize(bool notificationsWhenActive = false);
    /// Schedules one notification after `delaySec`; refusals are warnings only.
    void reserveNotification(const std::string& title, const std::string& message, int delaySec,
                             const std::string& channelId = CHANNEL_ID);
    /// Cancels every scheduled notification (and on Android clears the badge) when switched on.
    void cancelReservedNotifications();
    /// Releases the listeners and the extension's service when switched on, then ends the service.
    void dispose() override;
    /// Opens the device's notification settings for the application where possible.
    void openDeviceSettings();

    /// True where local notifications exist.
    bool isSupported() const { return isSupportedPlatform; }
    /// True once switched on.
    bool useNotification() const { return _useNotification; }
    /// Whether notifications show while the application is active.
    bool notificationsWhenActive() const { return _notificationsWhenActive; }
    /// False unless switched on and supported; otherwise the extension's answer.
    bool hasAuthorisation() const;
    /// False when unsupported; otherwise the extension's answer.
    bool canOpenDeviceSettings() const;
    /// @deprecated alias of `useNotification`.
    bool inUse() const { return _useNotification; }

private:
    void onStatus(const std::string& code, const std::string& level);

    bool _useNotification = false;
    bool _notificationsWhenActive = false;
    std::shared_ptr<rt::ExtensionContext> context_;
    rt::EventDispatcher::ListenerId statusListener_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
