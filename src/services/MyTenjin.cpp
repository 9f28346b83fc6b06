/*
 * Starts the attribution SDK once two independent answers are in: the server's switch and the
 * player's consent. Each arrives by its own path, apiSuccessHandler or setOptInOut, which records
 * it and calls initialize. That method stops at the first unmet condition, so the answers may come
 * in either order and the later one completes the set-up. Connecting and sending events are
 * skipped until then.
 */
#include "services/MyTenjin.h"

#include <cstdlib>

#include "app/Main.h"
#include "frameloft/utility/Device.h"
#include "runtime/Timers.h"
#include "services/ApiHelper.h"
#include "services/TenjinExtension.h"

namespace city {

std::string MyTenjin::sdkKey() {
    const char* v = std::getenv("POLKAMORE_TENJIN_SDK_KEY");
    // A variable that is set but empty counts as unset and gives the built-in text.
    return v && *v ? v : "POLKAMORE0ATTRIBUTION0SDK0KEY000";
}

MyTenjin::MyTenjin(bool enableDebugLog) : SystemBaseClass("MyTenjin", enableDebugLog) {
    logInfo(std::string("VERSION: ") + VERSION);
    logInfo("TenjinExtension.VERSION: " + TenjinExtension::extensionVersion());
    TenjinExtension::service();
    isSupportedPlatform = TenjinExtension::isSupported();

    // The server check runs on every system and is retried every 10 seconds until answered.
    apiHelper = std::make_unique<ApiHelper>("Tenjin_API", isEnabledDebugLog);
    // The handler is in place before sendRequest, so a reply cannot arrive without one.
    apiHelper->successHandler = [this](const std::string& reply) { apiSuccessHandler(reply); };
    const std::string os = Device::isIos() ? "ios" : Device::isAndroid() ? "android" : "other";
    const std::string host = main ? main->domain : std::string();
    // Without a main object the id falls back to 106, so an Android query ends in
    // "app_id=106&os=android".
    const int appID = main ? main->appID : 106;
    apiHelper->setUrl(
        ApiHelper::serverUrl(host, "/tenjin/get_tenjin_stat.php?app_id=" + std::to_string(appID) + "&os=" + os), true,
        10, 10);
    apiHelper->sendRequest();
}

MyTenjin::~MyTenjin() {
    if (apiHelper) apiHelper->dispose();
}

void MyTenjin::apiSuccessHandler(const std::string& reply) {
    logDebug("apiSuccessHandler() @ 取得データ => " + reply);
    // Set before the reply is examined: an empty reply or "0" also counts as answered, but leaves
    // isEnabled false. Other replies, such as "1", switch the feature on.
    isCompletedServerCheck = true;
    if (reply.empty()) {
        logWarning("apiSuccessHandler() @ 取得データが空のため終了。");
        return;
    }
    if (reply == "0") {
        logInfo("apiSuccessHandler() @ サーバー側で機能が無効化されています。");
        return;
    }
    isEnabled = true;
    initialize();
    // The client is inside its own callback here: it is disposed right after the handler returns.
    rt::timers().setTimeout(
        0,
        [this] {
            if (apiHelper) apiHelper->dispose();
            apiHelper.reset();
        },
        life_.token());
}

void MyTenjin::initialize() {
    logInfo("initialize() @ 初期化開始...");
    if (!isSupportedPlatform) {
        logInfo("initialize() @ この端末はサポートされていません。");
        return;
    }
    if (!isCompletedServerCheck) {
        logInfo("initialize() @ スキップ: サーバーチェックが未完了。");
        return;
    }
    if (!isEnabled) {
        logInfo("initialize() @ スキップ: サーバー側で無効化されている。");
        return;
    }
    // isOptIn starts false, so this separate flag is what tells "not asked yet" from "refused".
    if (!isOptInOutChecked) {
        logInfo("initialize() @ スキップ: CMP 同意チェックが未完了。");
        return;
    }
    TenjinExtension& ext = TenjinExtension::service();
    if (isEnabledDebugLog) ext.debugLogs();
    // Read before setup, so it tells whether a context already existed when this run began.
    const bool first = !ext.hasContext();
    ext.setup(sdkKey());
    if (!isOptIn) ext.optOut();
    isInitialized = true;
    // The start-up's conversion value came before the SDK existed: hand it over now, once.
    if (first && pendingConversionValue_) ext.updatePostbackConversionValue(*pendingConversionValue_);
    pendingConversionValue_.reset();
    connect();
}

void MyTenjin::connect() {
    if (!isInitialized) {
        logInfo("connect() @ スキップ: 初期化が未完了。");
        return;
    }
    logInfo("connect() @ Tenjin 接続。");
    TenjinExtension::service().connect();
}

// The stored counter goes out first and is then raised: 0 is handed over and 1 stored. The last
// value handed over is 62; once 63 is stored, later calls return early.
void MyTenjin::updatePostbackConversionValue() {
    if (!Device::isIos()) return;
    const int value = getFromDB("conversionValue", 0).toInt();
    if (value >= 63) return;
    TenjinExtension& ext = TenjinExtension::service();
    // Without a context the value is kept for initialize to deliver, yet the counter still
    // advances.
    if (ext.hasContext())
        ext.updatePostbackConversionValue(value);
    else
        pendingConversionValue_ = value;
    setForDB("conversionValue", value + 1);
}

// May be called again: initialize does not test isInitialized, so a new answer repeats setup and
// connect.
void MyTenjin::setOptInOut(bool optIn) {
    isOptIn = optIn;
    isOptInOutChecked = true;
    initialize();
}

void MyTenjin::onActivate() {
    SystemBaseClass::onActivate();
    // Before set-up this only logs a skip, since connect tests isInitialized; the first connection
    // then comes from initialize.
    if (Device::isAndroid()) connect();
}

void MyTenjin::dispose() {
    if (isDisposed) return;
    if (apiHelper) apiHelper->dispose();
    // The null pointer left here, or by the timer after a positive reply, is why the destructor
    // tests apiHelper.
    apiHelper.reset();
    TenjinExtension::service().dispose();
    SystemBaseClass::dispose();
}

// An event sent before set-up is dropped, not queued as the conversion value is.
void MyTenjin::sendEvent(const std::string& eventName) {
    if (!isInitialized) return logInfo("sendEvent() @ スキップ: 初期化が未完了。");
    TenjinExtension::service().eventWithName(eventName);
}

void MyTenjin::sendEventWithValue(const std::string& eventName, int value) {
    if (!isInitialized) return logInfo("sendEventWithValue() @ スキップ: 初期化が未完了。");
    TenjinExtension::service().eventWithNameAndValue(eventName, value);
}

void MyTenjin::sendTestEvent() {
    if (!isInitialized) return logInfo("sendEvent() @ スキップ: 初期化が未完了。");
    TenjinExtension::service().eventWithName("__test_event");
}

}  // namespace city
