/*
 * Starts the Firebase app through a native extension context and forwards paid ad impressions to
 * it as analytics events. The constructor only opens the context and reads its version and support
 * flag; `initialize` must then succeed before `logAdImpression` passes anything on. Both methods
 * test the context as well, because creating it may yield none.
 */
#include "services/MyFirebase.h"

#include "frameloft/utility/Str.h"
#include "runtime/ExtensionContext.h"
#include "runtime/FirebaseNativeSide.h"

namespace city {

MyFirebase::MyFirebase(bool enableDebugLog) : SystemBaseClass("MyFirebase", enableDebugLog) {
    rt::FirebaseNativeSide::ensureRegistered();
    context_ = rt::ExtensionContext::create(rt::FirebaseNativeSide::ID);
    const std::string version = context_ ? context_->call("version").asText() : "";
    isSupportedPlatform = context_ && context_->call("isSupported").asBool();
    logInfo("Firebase.VERSION: " + (version.empty() ? std::string("ERROR") : version));
}

MyFirebase::~MyFirebase() {
    if (context_) context_->dispose();
}

void MyFirebase::initialize() {
    logInfo("initialize() @ 初期化開始...");
    if (isInitialized) {
        logDebug("initialize() @ スキップ: 既に初期化済み。");
        return;
    }
    if (!isSupportedPlatform || !context_) {
        logInfo("initialize() @ この端末はサポートされていません。");
        return;
    }
    // `isInitialized` is set only after this call answers true, so a failed start leaves it false
    // and the next call tries again.
    if (!context_->call("initializeApp").asBool()) {
        logError("initialize @ 初期化エラー");
        return;
    }
    logDebug("initialize() @ options: " + context_->call("getOptions").asText());
    isInitialized = true;
}

void MyFirebase::logAdImpression(const std::string& adUnitId, const std::string& adFormat,
                                 const std::string& adNetworkName, double revenue, const std::string& adPlatform,
                                 const std::string& currency) {
    if (!isInitialized || !context_) {
        logDebug("logAdImpression() @ 初期化未完了のためスキップ");
        return;
    }
    logDebug("logAdImpression @ adUnitId: " + adUnitId + ", adFormat: " + adFormat +
             ", adNetworkName: " + adNetworkName + ", revenue: " + Str::numberText(revenue));
    // The list is flat: the event name first, then parameter names and values in turn, so a new
    // parameter must be added as a name and value pair.
    context_->call("logEvent", {"ad_impression", "ad_platform", adPlatform, "ad_source", adNetworkName, "ad_format",
                                adFormat, "ad_unit_name", adUnitId, "value", revenue, "currency", currency});
}

}  // namespace city
