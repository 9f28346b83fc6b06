/*
 * Handles push permission, registers the device with the push service and sends its token to a
 * server. `initialize` must run first: it creates the request helper, attaches the status listener
 * and sets up the extension. Answers arrive in `onStatus`, where flags tell whether a request is
 * waiting for them, and a token goes through `tokenUpdateCheck` to `sendToken`. On iOS
 * registration goes through `QvPushIOS` instead, and the permission checks read a stored flag.
 * Token and sending time are stored too, so that a later registration can compare.
 */
#include "services/MyPushNotifications.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "app/Main.h"
#include "frameloft/core/Log.h"
#include "frameloft/utility/Device.h"
#include "runtime/Clock.h"
#include "runtime/ExtensionDescriptor.h"
#include "runtime/Files.h"
#include "runtime/StatusEvent.h"
#include "services/ApiHelper.h"
#include "services/QvPushIOS.h"

namespace city {

namespace {
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The first factor is 64 bits wide so that the whole product is computed in that width: thirty
// days, for instance, are 2592000000 ms, more than a 32-bit signed number holds.
constexpr int64_t kResendMs = int64_t{MyPushNotifications::TOKEN_RESEND_DAYS} * 24 * 60 * 60 * 1000;

// The push-token server's host: a setting (POLKAMORE_PUSH_TOKEN_DOMAIN overrides the default).
std::string tokenServerHost() {
    const char* v = std::getenv("POLKAMORE_PUSH_TOKEN_DOMAIN");
    // A variable that is set but empty counts as unset.
    return v && *v ? v : "push-token.polkamore.invalid";
}

}  // namespace

// Writes local time in the fixed form that `fromDateText` reads; change both together. In a zone
// nine hours ahead of UTC, 0 gives "Thu Jan 1 09:00:00 GMT+0900 1970". Milliseconds are lost, so
// 1000 and 1999 give the same text. The day and month names come from the tables above and do not
// depend on the locale.
std::string MyPushNotifications::toDateText(int64_t ms) {
    const time_t t = static_cast<time_t>(ms / 1000);
    struct tm lt {};
    localtime_r(&t, &lt);
    const long off = lt.tm_gmtoff;
    // The sign is printed separately, so hours and minutes are taken from the absolute value:
    // -12600 seconds gives 12600 / 3600 = 3 and 1800 / 60 = 30, written as GMT-0330.
    const long a = off < 0 ? -off : off;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %04d", kDays[lt.tm_wday],
                  kMonths[lt.tm_mon], lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, off < 0 ? '-' : '+', a / 3600,
                  (a % 3600) / 60, lt.tm_year + 1900);
    return buf;
}

std::optional<int64_t> MyPushNotifications::fromDateText(const std::string& text) {
    char wd[4] = {}, mon[4] = {}, sign = 0;
    int day = 0, h = 0, m = 0, s = 0, oh = 0, year = 0;
    char offs[5] = {};
    int used = 0;
    // All nine fields must be read; `%n` is not counted among them but gives the number of
    // characters used, so text after the year is refused. The weekday is read but not compared
    // with the date.
    if (std::sscanf(text.c_str(), "%3s %3s %d %d:%d:%d GMT%c%4[0-9] %d%n", wd, mon, &day, &h, &m, &s, &sign, offs,
                    &year, &used) != 9 ||
        used != static_cast<int>(text.size()) || std::strlen(offs) != 4 || (sign != '+' && sign != '-'))
        return std::nullopt;
    int month = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(mon, kMonths[i]) == 0) month = i;
    // The day is not checked against the month: 31 February passes, and `timegm` carries it over
    // into March. A second of 60 is carried into the next minute in the same way.
    if (month < 0 || day < 1 || day > 31 || h > 23 || m > 59 || s > 60) return std::nullopt;
    oh = std::atoi(offs);
    // The four digits are split as hours and minutes: "0930" is read as 930, giving 9 * 3600 + 30
    // * 60 = 34200 seconds.
    const long offset = (oh / 100) * 3600L + (oh % 100) * 60L;
    struct tm u {};
    u.tm_year = year - 1900;
    u.tm_mon = month;
    u.tm_mday = day;
    u.tm_hour = h;
    u.tm_min = m;
    u.tm_sec = s;
    // `timegm` takes the fields as UTC. `mktime` would apply the device's own zone on top of the
    // offset given in the text.
    const time_t asUtc = timegm(&u);
    // The fields were local time, so the offset is taken away to reach UTC: 09:00:00 GMT+0900 on 1
    // January 1970 gives 32400 - 32400 = 0.
    return (static_cast<int64_t>(asUtc) - (sign == '-' ? -offset : offset)) * 1000;
}

namespace {
// Used when no sending time is stored. `tm_year` counts from 1900 and `tm_mon` from 0, so 100 and
// 1 mean 1 February 2000 at local midnight, a date old enough to make a sending due. The -1 leaves
// it to `mktime` to find out whether summer time applied.
int64_t defaultSentAt() {
    struct tm l {};
    l.tm_year = 100;
    l.tm_mon = 1;
    l.tm_mday = 1;
    l.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&l)) * 1000;
}

std::string field(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return "";
    const auto& v = j[key];
    return v.is_string() ? v.get<std::string>() : v.dump();
}
}  // namespace

MyPushNotifications::MyPushNotifications(bool enableDebugLog, IFLogger* logger)
    : SystemBaseClass("MyPushNotifications", enableDebugLog, logger) {
    context_ = rt::ExtensionContext::create(EXTENSION_ID);
    const rt::ExtensionDescriptor d = rt::ExtensionDescriptor::read(EXTENSION_ID);
    logInfo("PushNotifications.VERSION:" + (d.ok() && !d.versionNumber().empty() ? d.versionNumber() : "ERROR"));
    isSupportedPlatform = context_ && context_->call("isSupported").asBool();
    baseUrl = ApiHelper::serverUrl(tokenServerHost(), "/api/v1/firebase_token");
    os = Device::isIos() ? "ios" : Device::isAndroid() ? "android" : "other";
    // Only the presence of this file counts; its content is not read here.
    env = rt::Files::exists(rt::Files::applicationDir() / "dev.env") ? "development" : "production";
    useQvPushIOS = Device::isIos();
}

MyPushNotifications::~MyPushNotifications() {
    if (context_) context_->dispose();
}

// Without a context the result is a default value, so callers need no null check of their own.
rt::ExtensionValue MyPushNotifications::callExt(const char* fn, std::vector<rt::ExtensionValue> args) {
    return context_ ? context_->call(fn, args) : rt::ExtensionValue();
}

void MyPushNotifications::setDebugLogEnabled() {
    SystemBaseClass::setDebugLogEnabled();
    // The helper exists only between `initialize` and `dispose`; one created later takes the
    // current setting through its constructor.
    if (apiHelper) apiHelper->setDebugLogEnabled();
}

void MyPushNotifications::setDebugLogDisabled() {
    SystemBaseClass::setDebugLogDisabled();
    if (apiHelper) apiHelper->setDebugLogDisabled();
}

void MyPushNotifications::initialize(bool notificationsWhenActive, bool sandboxMode) {
    if (!isSupportedPlatform) {
        logInfo("init() @ この端末はサポートされていません。");
        return;
    }
    logDebug(std::string("init() @ 初期化開始。notificationsWhenActive: ") +
             (notificationsWhenActive ? "true" : "false") + ", sandboxMode: " + (sandboxMode ? "true" : "false"));
    apiHelper = std::make_unique<ApiHelper>("MyPushNotifications_API", isEnabledDebugLog);
    // These names match the query fields that `sendToken` fills in, so a field renamed there must
    // be renamed here.
    apiHelper->secretFields = {"token", "old_token"};
    apiHelper->successHandler = [this](const std::string& answer) {
        logDebug("apiSuccessHandler() @ 取得データ => " + answer);
        // The time is stored only when a request succeeds, so a failed one leaves the earlier time
        // in place and does not put off the next timed sending.
        setForDB("System.FCMTokenSentAt", toDateText(rt::wallTimeMs()), true);
    };
    apiHelper->errorHandler = [this](const std::string&, int, int retryCount) {
        if (retryCount >= 2) apiHelper->abortRequest();  // three attempts in all
    };
    callExt("initialize");
    const nlohmann::json service = {
        {"service", Device::isIos() ? "apns" : "fcm"},
        {"sandboxMode", sandboxMode},
        {"enableNotificationsWhenActive", notificationsWhenActive},
        {"categories", {{{"identifier", "NEWS"}, {"actions", {{{"identifier", "OPEN"}, {"title", "開く"}}}}}}},
        {"channels",
         {{{"id", "news_channel"}, {"name", "新作のお知らせ"}}, {{"id", "default_channel"}, {"name", "その他"}}}}};
    // The listener is attached before `setup`, so events raised during that call are not missed.
    // The pointer needs no test, because the support flag is true only when a context was created.
    statusSub_ = context_->addEventListener(
        rt::StatusEvent::STATUS,
        [this](rt::Event& ev) {
            auto& e = static_cast<rt::StatusEvent&>(ev);
            onStatus(e.code, e.level);
        },
        0, false, life_.token());
    callExt("setup", {service.dump()});
    initialized = true;
}

std::string MyPushNotifications::authorisationStatus() {
    return initialized ? callExt("authorisationStatus").asText() : "unsupported";
}

bool MyPushNotifications::isAuthorisationRequired() {
    if (!initialized) return false;
    // On iOS the question counts as open until `qvPushIOSRegister` has stored this flag; the
    // extension's status is not consulted.
    if (Device::isIos()) return !getFromDB("System.QvPushFlg", false).toBool();
    return callExt("authorisationStatus").asText() == STATUS_NOT_DETERMINED;
}

bool MyPushNotifications::hasAuthorisation() {
    if (!initialized) return false;
    if (Device::isIos()) return getFromDB("System.QvPushFlg", false).toBool();
    return callExt("hasAuthorisation").asBool();
}

std::optional<std::string> MyPushNotifications::fcmToken() const {
    const rt::Value v = getFromDB("System.FCMToken", rt::Value());
    // A missing entry comes back as the empty default and is reported as no token, which makes
    // `tokenUpdateCheck` treat the next token as new.
    if (v.isNullish()) return std::nullopt;
    return v.toString();
}

void MyPushNotifications::requestAuthorisation(std::function<void()> callback) {
    logDebug("requestAuthorisation() @ プッシュ通知の承認リクエスト開始...");
    if (!initialized) {
        logDebug("requestAuthorisation() @ スキップ: 初期化が未完了");
        if (callback) callback();
        return;
    }
    const std::string status = callExt("authorisationStatus").asText();
    if (status != STATUS_NOT_DETERMINED) {
        logDebug("requestAuthorisation() @ スキップ: 既に承認可否を選択済み => " + status);
        if (callback) callback();
        return;
    }
    _authCompletionCallback = std::move(callback);
    // Set before the call, because the answer may come during it and `onStatus` ignores an
    // authorisation event while this flag is false.
    listeningAuth_ = true;
    callExt("requestAuthorisation");
}

void MyPushNotifications::register_(std::function<void()> callback) {
    if (!initialized) {
        logWarning("register() @ スキップ: 初期化されていない");
        if (callback) callback();
        return;
    }
    // Only the first caller waits for the outcome. A call made while registration is still running
    // gets its callback at once, before the result is known.
    if (serviceRegistering || serviceRegistered) {
        logDebug("register() @ スキップ: 既にサービス登録済み");
        if (callback) callback();
        return;
    }
    serviceRegistering = true;
    _registerCompletionCallback = std::move(callback);
    if (useQvPushIOS) {
        qvPushIOSRegister();
        return;
    }
    listeningRegistration_ = true;
    callExt("register");
}

void MyPushNotifications::finishRegistration() {
    // Success and failure both end here, so the callback tells that registration is over, not that
    // it worked; `serviceRegistered` holds the result.
    if (auto cb = std::move(_registerCompletionCallback)) cb();
}

void MyPushNotifications::onStatus(const std::string& code, const std::string& level) {
    if (code == "authorisation_changed") {
        if (!listeningAuth_) return;
        logInfo("requestAuthorisation() @ 承認情報更新。 authStatus: " + level);
        // Cleared before the callback, which may start a new request that sets the flag again.
        listeningAuth_ = false;
        if (auto cb = std::move(_authCompletionCallback)) cb();
        return;
    }
    if (code == "notification_received" || code == "notification_selected" || code == "action" ||
        code == "group_selected") {
        const nlohmann::json j = nlohmann::json::parse(level, nullptr, false);
        const std::string tail = " state=" + field(j, "state") + " startup=" + field(j, "startup");
        if (code == "action") {
            logInfo("actionHandler() @ Action: [" + code + "] identifier=" + field(j, "identifier") + tail);
            logDebug(field(j, "payload"));
        } else if (code == "group_selected") {
            logInfo("groupSelectedHandler() @ Group Selected: [" + code + "] groupKey=" + field(j, "groupKey") + tail);
            if (j.is_object() && j.contains("payloads") && j["payloads"].is_array())
                for (const auto& p : j["payloads"])
                    logDebug("groupSelectedHandler() @ PAYLOAD: " + (p.is_string() ? p.get<std::string>() : p.dump()));
        } else {
            logInfo("notificationHandler() @ Notification: [" + code + "]" + tail);
            logDebug(field(j, "payload"));
        }
        return;
    }
    // The events below count only from `register_` until success or failure clears the flag; the
    // `QvPushIOS` path does not set it.
    if (!listeningRegistration_) return;
    // A level that is not a JSON object, such as a bare token, makes both detail texts empty. They
    // are used only in the failure, error and unregistered logs.
    const nlohmann::json j = nlohmann::json::parse(level, nullptr, false);
    const std::string details = "code: " + field(j, "errorCode") + ", data: " + field(j, "data");
    if (code == "registration_changed") {
        logInfo("registrationChangedHandler() @ トークン更新。token: " + Log::mask(level));
        tokenUpdateCheck(level);
    } else if (code == "registering") {
        logInfo("registeringHandler() @ サービス登録開始...");
    } else if (code == "registration_succeeded") {
        logInfo("registerSuccessHandler() @ サービス登録成功。token: " + Log::mask(level));
        listeningRegistration_ = false;
        serviceRegistering = false;
        // The state is settled before the callback runs, so a `register_` call made from it is
        // recognised as already done.
        serviceRegistered = true;
        tokenUpdateCheck(level);
        finishRegistration();
    } else if (code == "registration_failed") {
        logError("registerFailedHandler() @ サービス登録失敗。" + details);
        listeningRegistration_ = false;
        // `serviceRegistered` stays false after a failure, so with this flag cleared `register_`
        // can be tried again.
        serviceRegistering = false;
        finishRegistration();
    } else if (code == "error") {
        logError("errorHandler() @ エラー発生。" + details);
    } else if (code == "unregistered") {
        logError("unregisteredHandler() @ 登録解除。" + details);
    }
}

void MyPushNotifications::checkAuthStatusUpdate() {
    if (!initialized) {
        logDebug("checkAuthStatusUpdate() @ スキップ: 初期化されていない");
        return;
    }
    if (serviceRegistered) {
        logDebug("checkAuthStatusUpdate() @ スキップ: 既にサービス登録済み");
        return;
    }
    // Lets a permission that has been granted since the last check lead to registration without
    // asking the user. If one is already running, `register_` itself turns the call away.
    if (callExt("authorisationStatus").asText() == STATUS_AUTHORIZED) register_();
}

void MyPushNotifications::tokenUpdateCheck(const std::string& newToken) {
    // Read before the new token is stored below, because `sendToken` still needs the previous one.
    const std::optional<std::string> oldToken = fcmToken();
    const rt::Value sentText = getFromDB("System.FCMTokenSentAt", rt::Value());
    // There are three cases: no stored time gives the old default date, a readable one gives its
    // value, and an unreadable one gives none. In the last case the age check is skipped and only
    // a changed token is sent.
    const std::optional<int64_t> sentAt =
        sentText.isNullish() ? std::optional<int64_t>(defaultSentAt()) : fromDateText(sentText.toString());
    const int64_t now = rt::wallTimeMs();
    const std::optional<int64_t> elapsed = sentAt ? std::optional<int64_t>(now - *sentAt) : std::nullopt;
    logDebug("tokenUpdateCheck() @ newToken: " + Log::mask(newToken) + ", oldToken: " + Log::mask(oldToken) +
             ", now: " + toDateText(now) + ", sentAt: " + (sentAt ? toDateText(*sentAt) : "null") +
             ", elapsedTime: " + (elapsed ? std::to_string(*elapsed) : "NaN"));
    bool send = false;
    if (!oldToken || *oldToken != newToken) {
        logDebug("tokenUpdateCheck() @ トークンが前回と異なるので送信する");
        setForDB("System.FCMToken", newToken, true);
        send = true;
    }
    // Applies to an unchanged token as well. If the last sending was 5000 ms ago, `elapsed` is
    // 5000 and nothing is sent for age; once it equals `kResendMs` exactly, the token goes out
    // again.
    if (elapsed && *elapsed >= kResendMs) {
        logDebug("tokenUpdateCheck() @ 前回トークンが送信されてから時間が経っているので再度送信する");
        send = true;
    }
    if (send) sendToken(newToken, oldToken);
}

void MyPushNotifications::sendToken(const std::string& token, const std::optional<std::string>& oldToken) {
    logInfo("sendToken() @ トークン送信");
    if (!apiHelper || !main) return;
    rt::HttpForm query{{"app_id", std::to_string(main->appID)}, {"os", os}, {"env", env}, {"token", token}};
    // A resend for age carries the same token as before, so `old_token` is left out; it is added
    // only when one token has replaced another.
    if (oldToken && !oldToken->empty() && *oldToken != token) query.add("old_token", *oldToken);
    apiHelper->setUrl(query.appendTo(baseUrl));
    apiHelper->setMethod("POST");
    apiHelper->sendRequest();
}

void MyPushNotifications::qvPushIOSRegister() {
    // The flag is stored, so after an earlier registration the state is set and the callback run
    // at once, without a new request.
    if (getFromDB("System.QvPushFlg", false).toBool()) {
        qvPushIOSRegisteredCallback();
        return;
    }
    if (!main) return;
    // Kept in a member so that the object outlives this method while its registration is still
    // running.
    qvPush_ = std::make_unique<QvPushIOS>(main->push_app_id, main->push_client_id, main->push_domain);
    const rt::LifeToken token = life_.token();
    qvPush_->_regist([this, token] {
        if (rt::alive(token)) qvPushIOSRegisteredCallback();
    });
    setForDB("System.QvPushFlg", true, true);
}

void MyPushNotifications::qvPushIOSRegisteredCallback() {
    serviceRegistering = false;
    serviceRegistered = true;
    finishRegistration();
}

bool MyPushNotifications::canOpenDeviceSettings() {
    return isSupportedPlatform && callExt("canOpenDeviceSettings").asBool();
}

void MyPushNotifications::openDeviceSettings() {
    if (!isSupportedPlatform) {
        logInfo("openDeviceSettings() @ この端末はサポートされていません。");
        return;
    }
    if (!callExt("canOpenDeviceSettings").asBool()) {
        logInfo("openDeviceSettings() @ サポートされていない機能です。");
        return;
    }
    callExt("openDeviceSettings");
}

void MyPushNotifications::dispose() {
    if (isDisposed) return;
    if (context_ && statusSub_) context_->removeEventListener(statusSub_);
    statusSub_ = 0;
    if (apiHelper) apiHelper->dispose();
    // The helper's handlers capture this object, so it is shut down here too; `sendToken` then
    // finds no helper and sends nothing.
    apiHelper.reset();
    // Requests still waiting at this point are dropped and their callbacks do not run. The context
    // stays open until the destructor.
    _authCompletionCallback = nullptr;
    _registerCompletionCallback = nullptr;
    SystemBaseClass::dispose();
}

}  // namespace city
