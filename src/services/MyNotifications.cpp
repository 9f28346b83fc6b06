/*
 * Schedules and cancels local notifications through a native extension and logs the status events
 * that come back. Scheduling and cancelling are refused until `initialize` has switched the
 * feature on, attached the status listener and set up the channel; scheduling also needs the
 * user's permission. Events reach `onStatus`, which passes a start from a notification on as a
 * system event. `dispose` undoes the setup and drops the context, after which the methods stop at
 * their guards.
 */
#include "services/MyNotifications.h"

#include <nlohmann/json.hpp>

#include "frameloft/utility/Device.h"
#include "frameloft/utility/Random.h"
#include "runtime/ExtensionContext.h"
#include "runtime/LocalNotificationNativeSide.h"
#include "runtime/StatusEvent.h"
#include "services/SysUtil.h"

namespace city {

namespace {
// A field of an event's JSON level as text ("" when absent).
std::string field(const nlohmann::json& j, const char* key) {
    // Indexing a const JSON object with a missing key is not allowed, so the presence test comes
    // first. The object test also catches the value left by a failed parse.
    if (!j.is_object() || !j.contains(key)) return "";
    const nlohmann::json& v = j[key];
    // Text comes out without quotes and other values as their JSON form: "12" and 12 both give 12,
    // and true gives true.
    return v.is_string() ? v.get<std::string>() : v.dump();
}
}  // namespace

MyNotifications::MyNotifications(bool enableDebugLog) : SystemBaseClass("MyNotifications", enableDebugLog) {
    rt::LocalNotificationNativeSide::ensureRegistered();
    context_ = rt::ExtensionContext::create(rt::LocalNotificationNativeSide::ID);
    const std::string version = context_ ? context_->call("version").asText() : "";
    logInfo("Notifications.VERSION: " + (version.empty() ? std::string("ERROR") : version));
    isSupportedPlatform = context_ && context_->call("isSupported").asBool();
}

MyNotifications::~MyNotifications() {
    // Inside a destructor this call resolves to this class's own `dispose`, which returns at once
    // if it has run before.
    dispose();
}

void MyNotifications::initialize(bool whenActive) {
    if (!isSupportedPlatform || !context_) {
        logInfo("init() @ この端末はサポートされていません。");
        return;
    }
    logInfo(std::string("init() @ 機能を有効化します。notificationsWhenActive: ") + (whenActive ? "true" : "false"));
    _useNotification = true;
    _notificationsWhenActive = whenActive;
    context_->call("initCore");
    // A second `initialize` repeats the setup with the new flag but keeps the one listener,
    // otherwise each event would be handled twice.
    if (statusListener_ == 0) {
        statusListener_ = context_->addEventListener(
            rt::StatusEvent::STATUS,
            [this](rt::Event& e) {
                auto& s = static_cast<rt::StatusEvent&>(e);
                onStatus(s.code, s.level);
            },
            0, false, life_.token());
    }
    context_->call("setup", {CHANNEL_ID, CHANNEL_NAME, whenActive});
}

bool MyNotifications::hasAuthorisation() const {
    if (!_useNotification || !isSupportedPlatform || !context_) return false;
    return context_->call("authorisationStatus").asText() == "authorised";
}

bool MyNotifications::canOpenDeviceSettings() const {
    if (!isSupportedPlatform || !context_) return false;
    return context_->call("canOpenDeviceSettings").asBool();
}

void MyNotifications::openDeviceSettings() {
    if (!isSupportedPlatform || !context_) {
        logInfo("openDeviceSettings() @ この端末はサポートされていません。");
        return;
    }
    if (!canOpenDeviceSettings()) {
        logInfo("openDeviceSettings() @ サポートされていない機能です。");
        return;
    }
    context_->call("openDeviceSettings");
}

void MyNotifications::reserveNotification(const std::string& title, const std::string& message, int delaySec,
                                          const std::string& channelId) {
    if (!_useNotification) {
        logWarning("reserveNotification() @ 通知機能が有効化されていません。");
        return;
    }
    if (!isSupportedPlatform) {
        logWarning("reserveNotification() @ この端末はサポートされていません。");
        return;
    }
    // This check also covers a missing context, for which `hasAuthorisation` returns false; that
    // is why `schedule` below can use the pointer without a test.
    if (!hasAuthorisation()) {
        logWarning("reserveNotification() @ 通知が許可されていません。");
        return;
    }
    logInfo("reserveNotification() @ 通知を予約。title: " + title + ", message: " + message +
            ", delaySec: " + std::to_string(delaySec));
    if (title.empty() || message.empty() || delaySec <= 0) {
        logWarning("reserveNotification() @ パラメータに不備があります。");
        return;
    }
    // 1 to 4294967295, held as a 32-bit signed number (the upper half wraps to negative ids).
    const int32_t id = static_cast<int32_t>(Random::rangeUint(1, 4294967295u));
    // The id is not kept or returned, so a single notification cannot be withdrawn later through
    // this class; `cancelReservedNotifications` removes them all together.
    context_->call("schedule", {id, channelId, "ic_stat_qm_default", title, title, message, delaySec});
}

void MyNotifications::cancelReservedNotifications() {
    if (!_useNotification) {
        logDebug("cancelReservedNotifications() @ 通知機能が有効化されていません。");
        return;
    }
    if (!isSupportedPlatform || !context_) {
        logDebug("cancelReservedNotifications() @ この端末はサポートされていません。");
        return;
    }
    logDebug("cancelReservedNotifications() @ 通知をすべてキャンセルします。");
    context_->call("cancelAll");
    if (Device::isAndroid()) context_->call("setBadgeNumber", {0});
}

// Codes not named here pass without a log line. Apart from the startup event, the branches only
// write to the log.
void MyNotifications::onStatus(const std::string& code, const std::string& level) {
    // Parsing does not throw: an unreadable level gives a value that is not an object, `field`
    // then returns empty texts and the log lines are still written.
    const nlohmann::json j = nlohmann::json::parse(level, nullptr, false);
    const std::string head = "applicationState: " + field(j, "applicationState") + ", startup: " + field(j, "startup");
    if (code == "authorisation:changed") {
        logInfo("authorisationChangedHandler() @ ステータス: " + level);
    } else if (code == "notification" || code == "notification:selected") {
        logInfo("notificationHandler() @ " + head + ", id: " + field(j, "id"));
        // The type is tested before `get<bool>`, which throws on anything but a boolean. A startup
        // field holding the text "true" therefore does not count as a start from a notification.
        if (j.is_object() && j.contains("startup") && j["startup"].is_boolean() && j["startup"].get<bool>()) {
            logInfo("notificationHandler() @ 通知からアプリを起動した。");
            SysUtil::sendEvent("SYS_StartupFromNotification");
        }
    } else if (code == "action") {
        logInfo("actionHandler() @ " + head + ", id: " + field(j, "id") + ", identifier: " + field(j, "identifier"));
    } else if (code == "group:selected") {
        logInfo("groupSelectedHandler() @ " + head + ", groupKey: " + field(j, "groupKey"));
        if (j.is_object() && j.contains("payloads") && j["payloads"].is_array())
            for (const nlohmann::json& p : j["payloads"])
                logInfo("notificationHandler() @ payload: " + (p.is_string() ? p.get<std::string>() : p.dump()));
    }
}

void MyNotifications::dispose() {
    if (isDisposed) return;
    if (_useNotification && context_) {
        context_->removeEventListener(statusListener_);
        statusListener_ = 0;
        // The listener is removed and the extension told to shut down while the context is still
        // open; only then is the context itself released.
        context_->call("dispose");
    }
    if (context_) context_->dispose();
    context_.reset();
    _useNotification = false;
    SystemBaseClass::dispose();
}

}  // namespace city
