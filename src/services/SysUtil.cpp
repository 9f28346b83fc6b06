/*
 * Gives game code static shortcuts to web pages, analytics, sharing, notifications and stored
 * counters. Page addresses are built from the application object or from settings and pass through
 * one opening function, which a replaceable opener can take over. Service calls look up the hub
 * and the wanted service on every use, so they can be made before either exists and then have no
 * effect. Counters and the user id live in the main store, where changes are followed by a flush.
 */
#include "services/SysUtil.h"

#include <cstdlib>

#include "app/Main.h"
#include "app/MainShori.h"
#include "frameloft/core/Log.h"
#include "frameloft/utility/Random.h"
#include "frameloft/utility/Str.h"
#include "runtime/Browser.h"
#include "runtime/HttpForm.h"
#include "runtime/RtLog.h"
#include "services/MyAnalytics.h"
#include "services/MyNotifications.h"
#include "services/MyPushNotifications.h"
#include "services/MyShare.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {

// Holds the replacement opener. A function-local static exists from its first use, so it can be
// set at any point during start-up.
std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> f;
    return f;
}

std::string setting(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    // A variable that is set but empty counts as unset, so the fallback applies.
    return v && *v ? v : fallback;
}

// "https://" + the app server + `pathAndQuery`; empty without an application object.
std::string appServer(const std::string& pathAndQuery) {
    // The empty result is harmless to callers, since openUrl() ignores an empty address.
    Main* app = Main::getInstance();
    return app ? "https://" + app->domain + pathAndQuery : "";
}

MainShori* hub() {
    return MainShori::instance();
}

// Like the two lookups below, it returns null both without a hub and with a hub that lacks the
// service, so callers need a single check.
MyAnalytics* analytics() {
    return hub() ? hub()->analytics.get() : nullptr;
}

MyNotifications* notifications() {
    return hub() ? hub()->notification.get() : nullptr;
}

MyPushNotifications* push() {
    return hub() ? hub()->pushNotification.get() : nullptr;
}

// -1 means no number and leaves the name as it is. Name "shop" with number 5 and 3 digits gives
// "shop-005".
std::string numbered(const std::string& name, int number, unsigned digit) {
    return number == -1 ? name : name + "-" + Str::zeroPadding(number, digit);
}

}  // namespace

// Has the signature of an opener, so it can be given to setUrlOpener() to log addresses in place
// of opening them.
void SysUtil::logUrl(const std::string& url) {
    rt::logLine("[SysUtil] openUrl() @ " + rt::HttpForm::maskQueryValues(url));
}

void SysUtil::setUrlOpener(std::function<void(const std::string&)> o) {
    opener() = std::move(o);
}

std::string SysUtil::webDomain() {
    return setting("POLKAMORE_WEB_DOMAIN", "www.polkamore.invalid");
}

std::string SysUtil::officialTwitterUrl() {
    return setting("POLKAMORE_SNS_URL", "https://sns.polkamore.invalid/polkamore_official");
}

std::string SysUtil::privacyPolicyUrl() {
    return "https://" + webDomain() + "/app_p/privacy.html";
}

// Every page opened by this class goes through here, so an installed opener sees them all and the
// browser is then left alone.
void SysUtil::openUrl(const std::string& url) {
    if (url.empty()) return;
    if (opener()) {
        opener()(url);
        return;
    }
    rt::Browser::openURL(url);  // a failure to open is ignored
}

void SysUtil::openPrivacyPolicy() {
    openUrl(privacyPolicyUrl());
}

void SysUtil::openReview() {
    Main* app = Main::getInstance();
    // Checked before building the address, because the application id is read from the object.
    if (!app) return;
    openUrl(appServer("/api_v1/review.php?app_id=" + std::to_string(app->appID)));
}

void SysUtil::openContact() {
    Main* app = Main::getInstance();
    if (!app) return;
    // This application has no server-access component: the facade's own stored user id stands in for its id.
    rt::HttpForm q;
    q.add("app_name", app->appName);
    q.add("app_ver", MainShori::vNo);
    q.add("qm_user_id", getUserId());
    // The form object encodes the values and attaches them to the address, so names with spaces or
    // symbols need no treatment here.
    openUrl(q.appendTo(appServer("/api_v1/toiawase.php")));
}

void SysUtil::openLineFriend() {
    Main* app = Main::getInstance();
    if (!app) return;
    openUrl(appServer("/qm-friend?" + std::to_string(app->appID) + "-banner"));
}

void SysUtil::openOfficialTwitter() {
    openUrl(officialTwitterUrl());
}

// An explicit prefix wins over the application's own: "abc" gives "/qm-abc" on the app server.
// Without an application object the result is empty, even when a prefix is passed.
std::string SysUtil::storeRedirectUrl(const std::optional<std::string>& appPrefix) {
    Main* app = Main::getInstance();
    const std::string prefix = appPrefix ? *appPrefix : (app ? app->appPrefix : "city");
    return appServer("/qm-" + prefix);
}

void SysUtil::openShare(const std::string& message, std::shared_ptr<rt::BitmapData> image, const std::string& url) {
    // Both the hub and its share service may be absent; the request is then dropped silently.
    if (hub() && hub()->share) hub()->share->shareStrImage(message, std::move(image), url);
}

void SysUtil::sendEvent(const std::string& eventName, int eventNumber, unsigned eventNumberDigit) {
    if (MyAnalytics* a = analytics()) a->sendEvent(numbered(eventName, eventNumber, eventNumberDigit));
}

void SysUtil::sendEventUnique(const std::string& eventName, int eventNumber, unsigned eventNumberDigit) {
    if (MyAnalytics* a = analytics()) a->sendEventUnique(numbered(eventName, eventNumber, eventNumberDigit));
}

void SysUtil::sendStageStartEvent(int stageNo, bool isCleared) {
    // The second argument separates start (false) from clear (true). The flag is inverted because
    // the analytics call expects "not cleared yet", so callers should pass the state from before
    // this play.
    if (MyAnalytics* a = analytics()) a->sendStageEvent(stageNo, false, !isCleared);
}

void SysUtil::sendStageClearEvent(int stageNo, bool isCleared) {
    if (MyAnalytics* a = analytics()) a->sendStageEvent(stageNo, true, !isCleared);
}

void SysUtil::sendStageHintEvent(int stageNo, int hintNo) {
    // Stage 7, hint 2 gives "hint-007-002". The number argument keeps its default of -1, so no
    // further suffix is added.
    sendEventUnique("hint-" + Str::zeroPadding(stageNo, 3) + "-" + Str::zeroPadding(hintNo, 3));
}

void SysUtil::sendAfterEvent(int stageNo) {
    sendEvent("AfterPart-" + Str::zeroPadding(stageNo, 3));
}

void SysUtil::sendDebugData(const std::string& className, const std::string& eventName, const std::string& data) {
    (void)className;
    (void)eventName;
    (void)data;
    Log::logError("SysUtil", "デバッグデータ送信を使うには ServerAccessManager が必要。");
}

bool SysUtil::isSupportedPushNotification() {
    // A missing service reads as unsupported; the other push and local-notification queries answer
    // false in the same way.
    return push() && push()->isSupported();
}

bool SysUtil::hasPushNotificationAuth() {
    return push() && push()->hasAuthorisation();
}

bool SysUtil::canOpenPushNotificationDeviceSettings() {
    return push() && push()->canOpenDeviceSettings();
}

void SysUtil::openPushNotificationDeviceSettings() {
    if (push()) push()->openDeviceSettings();
}

bool SysUtil::isSupportedLocalNotification() {
    return notifications() && notifications()->isSupported();
}

bool SysUtil::hasLocalNotificationAuth() {
    return notifications() && notifications()->hasAuthorisation();
}

bool SysUtil::canOpenLocalNotificationDeviceSettings() {
    return notifications() && notifications()->canOpenDeviceSettings();
}

void SysUtil::openLocalNotificationDeviceSettings() {
    if (notifications()) notifications()->openDeviceSettings();
}

void SysUtil::initLocalNotification(bool enableNotificationsWhenActive) {
    // Without the service nothing is remembered, so a call made too early has to be repeated once
    // the hub is ready.
    if (notifications()) notifications()->initialize(enableNotificationsWhenActive);
}

void SysUtil::reserveLocalNotification(const std::string& title, const std::string& message, int delaySec,
                                       const std::string& channelId) {
    if (notifications()) notifications()->reserveNotification(title, message, delaySec, channelId);
}

void SysUtil::cancelReservedLocalNotifications() {
    if (notifications()) notifications()->cancelReservedNotifications();
}

int SysUtil::getPlayTimeSec() {
    Main* app = Main::getInstance();
    // Both the application and its store must exist; otherwise 0 is returned, which callers cannot
    // tell from a real zero.
    return app && app->so ? app->so->data.get("System.PlayTimeSec").toInt() : 0;
}

// The ad facade keeps its view counts in the main store ("System.ISCount", "System.RVCount"); they are
// read and reset there, as the facade's own getters and resets do.
int SysUtil::getISViewsCount() {
    Main* app = Main::getInstance();
    return app && app->so ? app->so->data.get("System.ISCount").toInt() : 0;
}

int SysUtil::getRVViewsCount() {
    Main* app = Main::getInstance();
    return app && app->so ? app->so->data.get("System.RVCount").toInt() : 0;
}

void SysUtil::resetPlayData() {
    Main* app = Main::getInstance();
    if (!app || !app->so) return;
    // The keys must match those read by the three getters above. All are changed in memory first
    // and then written with one flush.
    app->so->data["System.PlayTimeSec"] = 0;
    app->so->data["System.ISCount"] = 0;
    app->so->data["System.RVCount"] = 0;
    app->so->flush();
}

// Reading can also write: the first call creates an id and stores it, and later calls return the
// same one. Without a store it returns "" and creates nothing, so no temporary id gets out.
std::string SysUtil::getUserId() {
    Main* app = Main::getInstance();
    if (!app || !app->so) return "";
    const rt::Value& stored = app->so->data.get("qm_user_id");
    // A value of another type or an empty text counts as missing and is replaced.
    if (stored.isText() && !stored.text().empty()) return stored.text();
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    // Indexes 0 to 51 cover the 52 letters; index 52 would be the terminating null. Change the
    // bound together with the alphabet.
    for (int i = 0; i < 16; ++i) id += kLetters[Random::range(0, 51)];
    app->so->data["qm_user_id"] = id;
    // Flushed at once so that the id just handed out is the one found next time.
    app->so->flush();
    return id;
}

std::string SysUtil::zeroPadding(double number, unsigned digit) {
    return Str::zeroPadding(number, digit);
}

}  // namespace city
