#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/ExtensionContext.h"
#include "runtime/Lifetime.h"

namespace city {

class ApiHelper;
class QvPushIOS;

/// Push notifications through the push extension (`EXTENSION_ID`): permission, registration and
/// the token's delivery. Off iOS the token is uploaded by POST to the push-token server when it is
/// new or the last successful upload is at least 7 days old; on iOS registration goes through
/// `QvPushIOS` once per installation ("System.QvPushFlg"). Received notifications are only logged.
///
/// The extension's protocol: calls `FN_*` (setup takes the service description as JSON text);
/// status events with these codes: "authorisation_changed" (level: status), "registration_changed"
/// and "registration_succeeded" (level: token), "registering", "registration_failed", "error" and
/// "unregistered" (level: JSON {"errorCode", "data"}), "notification_received",
/// "notification_selected", "action" and "group_selected" (level: JSON {"state", "startup",
/// "identifier", "groupKey", "payload"/"payloads"}).
class MyPushNotifications : public SystemBaseClass {
public:
    static constexpr const char* EXTENSION_ID = "native.PushNotifications";
    static constexpr const char* STATUS_NOT_DETERMINED = "not_determined";
    static constexpr const char* STATUS_AUTHORIZED = "authorized";
    /// Days after the last successful upload at which the token is uploaded again.
    static constexpr int TOKEN_RESEND_DAYS = 7;

    /// Opens the extension, logs its version and fixes the upload address, `os` and `env`.
    explicit MyPushNotifications(bool enableDebugLog = false, IFLogger* logger = nullptr);
    ~MyPushNotifications() override;

    /// Sets the extension up where supported (category "NEWS", channels "news_channel", "default_channel").
    void initialize(bool notificationsWhenActive = false, bool sandboxMode = false);
    /// The extension's support flag.
    bool isSupported() const { return isSupportedPlatform; }
    /// "unsupported" before `initialize`, else the extension's status.
    std::string authorisationStatus();
    /// Before `initialize` false; on iOS while "System.QvPushFlg" is unset; else while not determined.
    bool isAuthorisationRequired();
    /// Before `initialize` false; on iOS "System.QvPushFlg"; else whether notifications are allowed.
    bool hasAuthorisation();
    /// The stored "System.FCMToken", if any.
    std::optional<std::string> fcmToken() const;
    /// Settles the permission question; `callback()` once.
    void requestAuthorisation(std::function<void()> callback);
    /// Registers for push; `callback()` once when registration ends, or at once when skipped.
    void register_(std::function<void()> callback = nullptr);
    /// Registers when permission has become authorised (every resume).
    void checkAuthStatusUpdate();
    /// Whether the device's notification settings can be opened.
    bool canOpenDeviceSettings();
    /// Opens the device's notification settings for the application.
    void openDeviceSettings();
    /// Unsubscribes, disposes the HTTP client and forgets both callbacks; a second call does nothing.
    void dispose() override;
    /// Debug logging on, for the service and its HTTP client.
    void setDebugLogEnabled() override;
    /// Debug logging off, for the service and its HTTP client.
    void setDebugLogDisabled() override;

    /// True once set up.
    bool isInitialized() const { return initialized; }
    /// True while a registration runs.
    bool isRegistering() const { return serviceRegistering; }
    /// True once a registration succeeded in this run.
    bool isRegistered() const { return serviceRegistered; }
    /// The upload address.
    const std::string& uploadUrl() const { return baseUrl; }
    /// "development" when "dev.env" exists in the application directory, else "production".
    const std::string& environment() const { return env; }

    /// A local date in the runtime's standard text form, e.g. "Tue Feb 1 00:00:00 GMT+0900 2000".
    static std::string toDateText(int64_t epochMs);
    /// The epoch milliseconds of such a text; none when it cannot be read.
    static std::optional<int64_t> fromDateText(const std::string& text);

private:
    void onStatus(const std::string& code, const std::string& level);
    void tokenUpdateCheck(const std::string& newToken);
    void sendToken(const std::string& token, const std::optional<std::string>& oldToken);
    void qvPushIOSRegister();
    void qvPushIOSRegisteredCallback();
    void finishRegistration();
    rt::ExtensionValue callExt(const char* fn, std::vector<rt::ExtensionValue> args = {});

    std::shared_ptr<rt::ExtensionContext> context_;
    std::unique_ptr<ApiHelper> apiHelper;
    std::unique_ptr<QvPushIOS> qvPush_;
    std::string baseUrl;
    std::string os;
    std::string env;
    bool initialized = false;
    bool serviceRegistering = false;
    bool serviceRegistered = false;
    bool useQvPushIOS = false;
    bool listeningRegistration_ = false;
    bool listeningAuth_ = false;
    std::function<void()> _authCompletionCallback;
    std::function<void()> _registerCompletionCallback;
    rt::EventDispatcher::ListenerId statusSub_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
