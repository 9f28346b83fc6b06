/*
 * Asks the user for tracking permission and fetches the advertising identifier through a native
 * extension that answers by status events. A request stores its callback, attaches a listener and
 * then calls the extension; the listener waits for its own event code, detaches itself and runs
 * the callback. The outcome of a fetch is kept in `_idfa`, which holds no value after a failure.
 * On Windows a timer takes the place of the fetch.
 */
#include "services/MyIDFA.h"

#include <nlohmann/json.hpp>

#include "frameloft/core/Log.h"
#include "frameloft/utility/Device.h"
#include "runtime/ExtensionDescriptor.h"
#include "runtime/StatusEvent.h"
#include "services/TrackingDesktopSide.h"

namespace city {

MyIDFA::MyIDFA(bool enableDebugLog, IFLogger* logger) : SystemBaseClass("MyIDFA", enableDebugLog, logger) {
    // Runs before the context is created, so that on Windows the simulated side is there to be
    // opened.
    if (Device::isWindows()) TrackingDesktopSide::installIfAbsent();
    context_ = rt::ExtensionContext::create(EXTENSION_ID);
    const rt::ExtensionDescriptor d = rt::ExtensionDescriptor::read(EXTENSION_ID);
    const std::string version = d.ok() && !d.versionNumber().empty() ? d.versionNumber() : "ERROR";
    logInfo("IDFA.VERSION: " + version);
    isSupportedPlatform = context_ && context_->call(FN_IS_SUPPORTED).asBool();
}

MyIDFA::~MyIDFA() {
    // After `dispose` the timer id is 0 and the context is empty, so nothing is released twice
    // here.
    if (_dummyGetIDFATimer) rt::timers().cancel(_dummyGetIDFATimer);
    if (context_) context_->dispose();
}

const std::optional<std::string>& MyIDFA::idfa() const {
    return _idfa;
}

std::string MyIDFA::authorisationStatus() {
    return context_ ? context_->call(FN_AUTHORISATION_STATUS).asText() : std::string();
}

void MyIDFA::requestAuthorisation(std::function<void()> callback) {
    logDebug("requestAuthorisation() @ IDFA 取得の承認リクエスト開始...");
    const std::string status = authorisationStatus();
    // Any other status means the question is already answered, and a missing context gives an
    // empty status, so both cases run the callback at once and ask nothing.
    if (status != STATUS_NOT_DETERMINED || !context_) {
        logDebug("requestAuthorisation() @ スキップ: 既に承認可否を選択済み => " + status);
        if (callback) callback();
        return;
    }
    _authorisationCallback = std::move(callback);
    const rt::LifeToken token = life_.token();
    // A listener may remain from a request that has not been answered yet; it is removed first,
    // otherwise two would react to the same event.
    if (changedSub_) context_->removeEventListener(changedSub_);
    if (requestSub_) context_->removeEventListener(requestSub_);
    changedSub_ = context_->addEventListener(
        rt::StatusEvent::STATUS,
        [this](rt::Event& ev) {
            auto& e = static_cast<rt::StatusEvent&>(ev);
            if (e.code != EV_AUTHORISATION_CHANGED) return;
            logInfo("requestAuthorisation() @ 承認情報更新。authStatus: " + e.level);
            context_->removeEventListener(changedSub_);
            changedSub_ = 0;
        },
        0, false, token);
    requestSub_ = context_->addEventListener(
        rt::StatusEvent::STATUS,
        [this](rt::Event& ev) {
            auto& e = static_cast<rt::StatusEvent&>(ev);
            if (e.code != EV_REQUEST_COMPLETE) return;
            logInfo("requestAuthorisationCallback() @ 承認完了。authStatus: " + e.level);
            context_->removeEventListener(requestSub_);
            requestSub_ = 0;
            // The callback is moved to a local before it runs, so it can start another request,
            // which stores a new callback, without overwriting the function being executed.
            if (auto cb = std::move(_authorisationCallback)) cb();
        },
        0, false, token);
    context_->call(FN_REQUEST_AUTHORISATION);
}

void MyIDFA::getIDFA(std::function<void()> callback) {
    _idfaCallback = std::move(callback);
    if (Device::isWindows()) {
        logDebug("dummyGetIDFA() @ IDFA 取得ダミー処理実行");
        if (_dummyGetIDFATimer) return;  // the pending tick answers the newest requester
        _dummyGetIDFATimer = rt::timers().setTimeout(
            1000,
            [this] {
                // Cleared first, so that a callback which asks again starts a new timer instead of
                // stopping at the pending-timer check.
                _dummyGetIDFATimer = 0;
                _idfa = "dummy-idfa";
                if (auto cb = std::move(_idfaCallback)) cb();
            },
            life_.token());
        return;
    }
    if (!context_) {
        logError("getIDFA() @ IDFA 取得エラー");
        _idfa.reset();
        if (auto cb = std::move(_idfaCallback)) cb();
        return;
    }
    unlistenFetch();
    const rt::LifeToken token = life_.token();
    fetchOkSub_ = context_->addEventListener(
        rt::StatusEvent::STATUS,
        [this](rt::Event& ev) {
            auto& e = static_cast<rt::StatusEvent&>(ev);
            if (e.code == EV_IDFA_COMPLETE) {
                // With exceptions switched off, malformed text yields a value that is not an
                // object and `id` stays empty. The fetch still counts as completed: `_idfa` then
                // holds an empty string, for which `hasIDFA` is true and `hasValidIDFA` is false.
                const nlohmann::json j = nlohmann::json::parse(e.level, nullptr, false);
                std::string id;
                bool limited = false;
                if (j.is_object()) {
                    if (j.contains("identifier") && j["identifier"].is_string()) id = j["identifier"];
                    if (j.contains("isLimitAdTrackingEnabled") && j["isLimitAdTrackingEnabled"].is_boolean())
                        limited = j["isLimitAdTrackingEnabled"];
                }
                _idfa = id;
                logInfo("getIDFA() @ IDFA: " + Log::mask(id));
                logDebug(std::string("ユーザーが限定的な広告トラッキングを行っているかどうか: ") +
                         (limited ? "true" : "false"));
            } else if (e.code == EV_IDFA_ERROR) {
                _idfa.reset();
                logError("getIDFA() @ IDFA 取得エラー");
            } else {
                // Other codes, such as those of the authorisation request, arrive under the same
                // event type, so the listener stays attached and keeps waiting.
                return;
            }
            unlistenFetch();
            if (auto cb = std::move(_idfaCallback)) cb();
        },
        0, false, token);
    context_->call(FN_GET_IDFA);
}

void MyIDFA::unlistenFetch() {
    if (context_ && fetchOkSub_) context_->removeEventListener(fetchOkSub_);
    fetchOkSub_ = 0;
}

void MyIDFA::dispose() {
    if (isDisposed) return;
    if (_dummyGetIDFATimer) rt::timers().cancel(_dummyGetIDFATimer);
    _dummyGetIDFATimer = 0;
    if (context_) context_->dispose();
    // From here on `authorisationStatus` returns an empty text and `requestAuthorisation` runs its
    // callback at once.
    context_.reset();
    SystemBaseClass::dispose();
}

}  // namespace city
