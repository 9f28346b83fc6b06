/*
 * Wraps the consent platform in two callback-driven flows, an information update and a consent
 * form, and answers status questions by querying the platform directly. An update builds its
 * parameters, registers listeners and sends; a network failure arms a timer that sends the same
 * parameters again, while another outcome ends the flow. The form flow listens for loading and
 * then for dismissal, or for dismissal alone when the platform decides whether to show anything.
 * Each flow keeps one pending callback and one list of listener ids, so a new start replaces what
 * the previous one stored.
 */
#include "services/MyUMP.h"

#include "frameloft/utility/Device.h"
#include "services/ConsentDebugSettingsBuilder.h"
#include "services/ConsentFormEvent.h"
#include "services/ConsentFormLoadEvent.h"
#include "services/ConsentInformationEvent.h"
#include "services/ConsentRequestParametersBuilder.h"
#include "services/ConsentStatus.h"
#include "services/DebugGeography.h"
#include "services/FormErrorCode.h"
#include "services/PrivacyOptionsRequirementStatus.h"
#include "services/RequestErrorCode.h"
#include "services/UMP.h"

namespace city {

namespace {
const char* yesNo(bool b) {
    return b ? "true" : "false";
}
const std::string kRule(40, '=');

std::string errorValues(const FormError& e) {
    return "ErrorCode: " + e.getErrorCode() + ", Message: " + e.getMessage() +
           ", OriginalCode: " + std::to_string(e.getOriginalErrorCode());
}
}  // namespace

// The list is shared by all instances. No value means normal operation, whereas an empty list
// still switches the next update to debug settings, so test for presence and not for emptiness.
std::optional<std::vector<std::string>>& MyUMP::testDeviceIds() {
    static std::optional<std::vector<std::string>> ids;
    return ids;
}

MyUMP::MyUMP(bool enableDebugLog, IFLogger* logger) : SystemBaseClass("MyUMP", enableDebugLog, logger) {
    logInfo("UMP.VERSION: " + UMP::VERSION());
}

// The timer and listener callbacks capture this, so they are withdrawn before the members go away.
MyUMP::~MyUMP() {
    if (_retryTimer) rt::timers().cancel(_retryTimer);
    unlistenUpdate();
    unlistenForm();
}

// Takes effect at the next requestConsentInfoUpdate(). Since a missing argument becomes an empty
// list, no call here returns to the state without debug settings.
void MyUMP::setTestDeviceIds(std::optional<std::vector<std::string>> hashIds) {
    testDeviceIds() = hashIds ? std::move(hashIds) : std::vector<std::string>{};
}

// Not the opposite of isConsentRequired(): for an unknown status both return false. Statuses other
// than unknown and required count as obtained.
bool MyUMP::isConsentObtained() {
    const std::string s = consentStatus();
    if (s == ConsentStatus::UNKNOWN) {
        logWarning("isConsentObtained() @ 同意ステータスが Unknown でした。セットアップが未完了の可能性があります。");
        return false;
    }
    return s != ConsentStatus::REQUIRED;
}

bool MyUMP::isConsentRequired() {
    const std::string s = consentStatus();
    if (s == ConsentStatus::UNKNOWN) {
        logWarning("isConsentRequired() @ 同意ステータスが Unknown でした。セットアップが未完了の可能性があります。");
        return false;
    }
    return s == ConsentStatus::REQUIRED;
}

std::string MyUMP::consentStatus() const {
    return UMP::service().getConsentInformation().getConsentStatus();
}

bool MyUMP::isPrivacyOptionsRequired() const {
    return UMP::service().getConsentInformation().getPrivacyOptionsRequirementStatus() ==
           PrivacyOptionsRequirementStatus::REQUIRED;
}

bool MyUMP::canRequestAds() const {
    return UMP::service().getConsentInformation().canRequestAds();
}

void MyUMP::requestConsentInfoUpdate(std::function<void(bool)> callback) {
    logInfo("requestConsentInfoUpdate() @ セットアップ開始");
    // Stored in a member because the answer may come several retries later.
    _setupCompletionCallback = std::move(callback);
    UMP& ump = UMP::service();
    ConsentRequestParametersBuilder params;
    // With test devices configured, stored consent is reset before the request, so each update
    // starts without an earlier answer, and the debug geography is set to the EEA.
    if (testDeviceIds()) {
        ump.getConsentInformation().reset();
        ConsentDebugSettingsBuilder debug;
        debug.setDebugGeography(DebugGeography::DEBUG_GEOGRAPHY_EEA);
        for (const std::string& id : *testDeviceIds()) debug.addTestDeviceHashedId(id);
        params.setConsentDebugSettings(debug.build());
    }
    // Kept beyond this call because a retry sends the same parameters through sendUpdate().
    _requestParams = params.build();

    // Listeners left from an earlier update are removed first; otherwise one result would run two
    // handlers.
    unlistenUpdate();
    const rt::LifeToken token = life_.token();
    // One handler serves both the success and the failure event; the presence of an error tells
    // them apart.
    auto handler = [this](rt::Event& ev) {
        auto& e = static_cast<ConsentInformationEvent&>(ev);
        if (!e.error) {
            logDebug("requestConsentInfoUpdate() @ 同意情報の更新完了。\n" +
                     statusBlock("requestConsentInfoUpdate() @ ステータス", true));
            // Listeners go before the callback runs, so a callback that starts a new update does
            // not lose the listeners it has just added. Moving the callback into a local likewise
            // lets it store a successor while it is still running.
            unlistenUpdate();
            if (auto cb = std::move(_setupCompletionCallback)) cb(true);
            return;
        }
        logError("requestConsentInfoUpdate() @ 同意情報の更新に失敗。" + errorValues(*e.error));
        const std::string& code = e.error->getErrorCode();
        // The platforms report a lost connection with different code sets: iOS is compared with
        // the request codes, other devices with the form codes.
        const bool network =
            Device::isIos() ? code == RequestErrorCode::NETWORK : code == FormErrorCode::INTERNET_ERROR;
        if (network) {
            ++_retryCount;
            // The delay doubles from 1 second to a ceiling of 32 seconds: the first retry gives 2
            // * 500 = 1000 ms, the third 8 * 500 = 4000 ms, and from the sixth on 64 * 500 = 32000
            // ms. Capping the exponent also keeps the shift in range however high the count
            // climbs.
            const int64_t delay = (int64_t{1} << std::min(6, _retryCount)) * 500;
            logInfo("requestConsentInfoUpdate() @ リトライ待機中... (試行回数:" + std::to_string(_retryCount) +
                    ", 遅延:" + std::to_string(delay) + "ミリ秒)");
            // Overwriting the id would leave the older timer running with no way to cancel it.
            if (_retryTimer) rt::timers().cancel(_retryTimer);
            _retryTimer = rt::timers().setTimeout(
                delay,
                [this] {
                    logDebug("requestConsentInfoUpdate() @ リトライ開始");
                    // The timer has fired, so its id is cleared before sending and is not
                    // cancelled later.
                    _retryTimer = 0;
                    sendUpdate();
                },
                life_.token());
            // Listeners and callback stay in place here, because the retry reports through them.
            return;
        }
        unlistenUpdate();
        if (auto cb = std::move(_setupCompletionCallback)) cb(false);
    };
    updateSubs_.push_back(
        ump.addEventListener(ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS, handler, 0, false, token));
    updateSubs_.push_back(
        ump.addEventListener(ConsentInformationEvent::CONSENT_INFO_UPDATE_FAILURE, handler, 0, false, token));
    // Sent last, so that the listeners are already registered when a result arrives.
    sendUpdate();
}

// Used for the first attempt and for retries. Without stored parameters it sends nothing, which is
// how dispose() silences a retry that is still waiting.
void MyUMP::sendUpdate() {
    if (_requestParams) UMP::service().getConsentInformation().requestConsentInfoUpdate(*_requestParams);
}

void MyUMP::unlistenUpdate() {
    if (updateSubs_.empty()) return;
    UMP& ump = UMP::service();
    for (auto id : updateSubs_) ump.removeEventListener(id);
    updateSubs_.clear();
}

void MyUMP::unlistenForm() {
    if (formSubs_.empty()) return;
    UMP& ump = UMP::service();
    for (auto id : formSubs_) ump.removeEventListener(id);
    formSubs_.clear();
}

// The form is loaded first and shown from the load handler. A load error or an unavailable form
// still runs the callback, so the caller can continue without a form.
void MyUMP::showConsentForm(std::function<void()> callback) {
    logDebug("showUMPConsentForm() @ 同意フォームのロード開始...");
    _formDismissedCallback = std::move(callback);
    UMP& ump = UMP::service();
    unlistenForm();
    const rt::LifeToken token = life_.token();
    auto onLoad = [this](rt::Event& ev) {
        auto& e = static_cast<ConsentFormLoadEvent&>(ev);
        if (e.error) {
            logError("consentFormLoadFailureHandler() @ 同意フォームのロード失敗。\n" + errorValues(*e.error));
            unlistenForm();
            if (auto cb = std::move(_formDismissedCallback)) cb();
            return;
        }
        const bool available = UMP::service().getConsentInformation().isConsentFormAvailable();
        logDebug("consentFormLoadSuccessHandler() @ 同意フォームのロード成功。");
        logDebug(std::string("consentFormLoadSuccessHandler() @ IsConsentFormAvailable => ") + yesNo(available));
        if (!available) {
            logError("consentFormLoadSuccessHandler() @ 同意フォーム利用不可");
            unlistenForm();
            if (auto cb = std::move(_formDismissedCallback)) cb();
            return;
        }
        // The load listeners are exchanged for the dismissal listener before show(), so that a
        // quick dismissal is not missed.
        unlistenForm();
        formSubs_.push_back(UMP::service().addEventListener(
            ConsentFormEvent::CONSENT_FORM_DISMISSED, [this](rt::Event& d) { onDismissed(d); }, 0, false,
            life_.token()));
        if (e.consentForm) e.consentForm->show();
    };
    formSubs_.push_back(ump.addEventListener(ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS, onLoad, 0, false, token));
    formSubs_.push_back(ump.addEventListener(ConsentFormLoadEvent::CONSENT_FORM_LOAD_FAILURE, onLoad, 0, false, token));
    ump.loadConsentForm();
}

// The platform does both loading and deciding here, so dismissal is the one event listened for.
void MyUMP::loadAndShowConsentFormIfRequired(std::function<void()> callback) {
    logDebug("loadAndShowConsentFormIfRequired() @ 同意フォームのロード＆表示開始...");
    _formDismissedCallback = std::move(callback);
    UMP& ump = UMP::service();
    unlistenForm();
    formSubs_.push_back(ump.addEventListener(
        ConsentFormEvent::CONSENT_FORM_DISMISSED, [this](rt::Event& d) { onDismissed(d); }, 0, false, life_.token()));
    ump.loadAndShowConsentFormIfRequired();
}

// Shared end of both form flows. A display error is logged and then treated like a normal close;
// the callback gets no result, so callers read the consent status again.
void MyUMP::onDismissed(rt::Event& ev) {
    auto& e = static_cast<ConsentFormEvent&>(ev);
    if (e.error)
        logError("consentFormDismissedHandler() @ 同意フォームの表示エラー。\n" + errorValues(*e.error));
    else
        logDebug("consentFormDismissedHandler() @ 同意フォームが閉じられた。");
    logDebug(statusBlock("consentFormDismissedHandler() @ ステータス", false));
    // Done before the callback, which may open another form and register new listeners.
    unlistenForm();
    if (auto cb = std::move(_formDismissedCallback)) cb();
}

void MyUMP::resetConsentStatus() {
    UMP::service().getConsentInformation().reset();
}

void MyUMP::dispose() {
    _requestParams.reset();
    SystemBaseClass::dispose();
}

std::string MyUMP::statusBlock(const std::string& head, bool withDebug) {
    // Returning early avoids a series of platform queries for text that would not be logged.
    if (!isEnabledDebugLog) return "";
    UMP& ump = UMP::service();
    ConsentInformation& info = ump.getConsentInformation();
    std::string s = head + "\n" + kRule + "\n";
    if (withDebug) {
        s += std::string("Test Device => ") + yesNo(ump.isTestDevice()) + "\n";
        s += "Debug Geography => " + ump.getDebugGeography() + "\n";
    }
    s += "Consent Status => " + consentStatus() + "\n";
    // This call logs its own warning while the status is unknown, so a status dump can produce an
    // extra line.
    s += std::string("Consent Required => ") + yesNo(isConsentRequired()) + "\n";
    s += std::string("Consent Form Available => ") + yesNo(info.isConsentFormAvailable()) + "\n";
    s += "Privacy Options Requirement Status => " + info.getPrivacyOptionsRequirementStatus() + "\n";
    s += std::string("Can Request Ads => ") + yesNo(info.canRequestAds()) + "\n";
    s += kRule;
    return s;
}

}  // namespace city
