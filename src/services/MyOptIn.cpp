/*
 * Runs the opt-in questions one after another and reports when none is left. The consent update
 * started by the constructor ends in `setupRequiredOptIn`, which queues the needed steps; `call`
 * opens the gate and `callNextOptIn` takes one step at a time. A step hands its service a callback
 * that leads back to `callNextOptIn`, so the chain moves on as answers arrive. `_blockNextOptIn`
 * and `_canCallNextOptIn` decide whether it may advance, and callbacks carry a life token because
 * they may outlive the object.
 */
#include "services/MyOptIn.h"

#include "app/MainShori.h"
#include "frameloft/utility/Device.h"
#include "services/MyIDFA.h"
#include "services/MyPushNotifications.h"
#include "services/MyUMP.h"

namespace city {

namespace {
const char* tf(bool b) {
    return b ? "true" : "false";
}
}  // namespace

// The services are looked up at each use and not stored, so a missing hub or service is tolerated:
// the checks answer false and the steps move on to the next one.
MyPushNotifications* MyOptIn::push() {
    MainShori* hub = MainShori::instance();
    return hub ? hub->pushNotification.get() : nullptr;
}
MyIDFA* MyOptIn::tracking() {
    MainShori* hub = MainShori::instance();
    return hub ? hub->idfa.get() : nullptr;
}
MyUMP* MyOptIn::consent() {
    MainShori* hub = MainShori::instance();
    return hub ? hub->ump.get() : nullptr;
}

bool MyOptIn::hasAuthorisationPush() const {
    return push() && push()->hasAuthorisation();
}
bool MyOptIn::isRequiredOptInPush() const {
    return push() && push()->isAuthorisationRequired();
}
bool MyOptIn::hasAuthorisationIDFA() const {
    return tracking() && tracking()->hasAuthorisation();
}
bool MyOptIn::isRequiredOptInIDFA() const {
    return tracking() && tracking()->isAuthorisationRequired();
}
bool MyOptIn::isRequiredOptInUMP() const {
    return consent() && consent()->isConsentRequired();
}

// The public reference is bound to the private flag, so readers follow its changes but cannot
// write it. Without a consent service, too, the chain is built before the constructor returns, and
// the completion may run that early.
MyOptIn::MyOptIn(std::function<void()> completionCallback, bool enableDebugLog, IFLogger* logger)
    : SystemBaseClass("MyOptIn", enableDebugLog, logger),
      optInCompleted(_optInCompleted),
      _completionCallback(std::move(completionCallback)) {
    setupUMP();
}

void MyOptIn::setupUMP() {
    logDebug("setupUMP() @ セットアップ開始");
    if (Device::isWindows()) {
        setupUMPCompletionCallback(true);
        return;
    }
    if (MyUMP* ump = consent()) {
        const rt::LifeToken token = life_.token();
        ump->requestConsentInfoUpdate([this, token](bool success) {
            if (rt::alive(token)) setupUMPCompletionCallback(success);
        });
    } else {
        setupUMPCompletionCallback(false);
    }
}

void MyOptIn::setupUMPCompletionCallback(bool success) {
    logDebug(std::string("setupUMP() @ セットアップ") + (success ? "成功" : "失敗"));
    // A failed update is only recorded; the chain is built all the same, from the statuses the
    // services report at that moment.
    _isUmpSetupCompleted = success;
    if (_isAlreadyCalledOptInFlow) {
        // The chain already runs: the late update only reports completion once more.
        if (_completionCallback) _completionCallback();
        return;
    }
    setupRequiredOptIn();
}

void MyOptIn::setupRequiredOptIn() {
    logDebug(std::string("setupRequiredOptIn() @ 必要なオプトインをチェック... (UMP Setup: ") +
             tf(_isUmpSetupCompleted) + ")");
    if (isEnabledDebugLog) {
        const std::string rule(40, '=');
        logDebug("setupRequiredOptIn() @ 承認ステータス\n" + rule + "\nPushNotification Authorisation => " +
                 (push() ? push()->authorisationStatus() : std::string()) + "\nIDFA Authorisation => " +
                 (tracking() ? tracking()->authorisationStatus() : std::string()) + "\nUMP Consent => " +
                 (consent() ? consent()->consentStatus() : std::string()) + "\n" + rule);
    }
    // While this is set, an identifier answer that comes at once, as when there is no tracking
    // service, cannot advance the chain over a queue that is still being filled.
    _blockNextOptIn = true;
    if (hasAuthorisationPush()) registerPush();
    // This branch is also taken when no tracking service exists, since the check then answers
    // false.
    if (!isRequiredOptInIDFA()) getIDFARequest();
    if (isRequiredOptInPush()) {
        logDebug("setupRequiredOptIn() @ プッシュ通知オプトインを追加");
        _optInChain.push_back(Step::Push);
    }
    if (isRequiredOptInIDFA()) {
        logDebug("setupRequiredOptIn() @ IDFA オプトインを追加");
        _optInChain.push_back(Step::IDFA);
    }
    if (isRequiredOptInUMP()) {
        logDebug("setupRequiredOptIn() @ UMP オプトインを追加");
        _optInChain.push_back(Step::UMP);
    }
    _isAlreadySetupRequiredOptIn = true;
    _blockNextOptIn = false;
    // An empty queue opens the gate, so the call below completes. With Push and UMP queued the
    // gate stays shut, and the call below only logs a skip.
    _canCallNextOptIn = _optInChain.empty();
    callNextOptIn();
}

void MyOptIn::call() {
    if (_isAlreadyCalledOptInFlow) {
        logDebug("call() @ スキップ: 既にオプトインフローを実行済み");
        return;
    }
    if (_optInCompleted) {
        logDebug("call() @ スキップ: 完了コールバック実行済み");
        return;
    }
    logInfo("call() @ オプトイン開始");
    if (!_isAlreadySetupRequiredOptIn) {
        // Reached when `call` comes before the consent update has ended. The chain is built here
        // and the second pass finds it ready, or stops at the completed flag if the queue was
        // empty and the completion has run.
        setupRequiredOptIn();
        call();
        return;
    }
    _isAlreadyCalledOptInFlow = true;
    _canCallNextOptIn = true;
    callNextOptIn();
}

void MyOptIn::callNextOptIn() {
    if (_blockNextOptIn || !_canCallNextOptIn) {
        logDebug(std::string("callNextOptIn() @ スキップ: (Block: ") + tf(_blockNextOptIn) +
                 ", CanNext: " + tf(_canCallNextOptIn) + ")");
        return;
    }
    if (_optInChain.empty()) {
        logDebug("callNextOptIn() @ オプトイン完了コールバック実行");
        complete();
        return;
    }
    const Step step = _optInChain.front();
    // The step leaves the queue before it runs, because a service may answer at once and re-enter
    // this method, which would otherwise start the same step again.
    _optInChain.pop_front();
    if (!isActive) {
        logDebug("callNextOptIn() @ アクティブではないので待機にセット");
        // The step is already off the queue, so this slot is its only record until `onActivate`
        // picks it up.
        _waitingOptIn = step;
        _hasWaitingOptIn = true;
        return;
    }
    run(step);
}

void MyOptIn::complete() {
    // The callback runs before the flag is set: code it runs sees false the first time.
    const rt::LifeToken token = life_.token();
    if (_completionCallback) _completionCallback();
    // The callback may destroy this object, so the token is tested before the flag is written.
    if (rt::alive(token)) _optInCompleted = true;
}

void MyOptIn::run(Step step) {
    switch (step) {
        case Step::Push:
            return optInPush();
        case Step::IDFA:
            return optInIDFA();
        case Step::UMP:
            return optInUMP();
    }
}

void MyOptIn::optInPush() {
    logInfo("optInPush() @ プッシュ通知オプトイン開始");
    MyPushNotifications* p = push();
    if (!p) return callNextOptIn();
    const rt::LifeToken token = life_.token();
    p->requestAuthorisation([this, token] {
        if (!rt::alive(token)) return;
        callNextOptIn();
        // The step started above can end in the completion callback, which may destroy this
        // object, hence the second test. Registration is tried whatever the user answered.
        if (rt::alive(token)) registerPush();
    });
}

void MyOptIn::registerPush() {
    logInfo("registerPush @ プッシュ通知サービス登録開始...");
    MyPushNotifications* p = push();
    if (!p) return;
    const rt::LifeToken token = life_.token();
    p->register_([this, token] {
        if (rt::alive(token)) logInfo("registerPush @ プッシュ通知サービス登録完了");
    });
}

void MyOptIn::optInIDFA() {
    logInfo("optInIDFA() @ IDFA オプトイン開始");
    MyIDFA* t = tracking();
    if (!t) return callNextOptIn();
    const rt::LifeToken token = life_.token();
    t->requestAuthorisation([this, token] {
        // The fetch follows whatever the answer was; the chain advances only when that fetch has
        // ended, with or without an identifier.
        if (rt::alive(token)) getIDFARequest();
    });
}

void MyOptIn::getIDFARequest() {
    logDebug("getIDFARequest() @ IDFA 取得リクエスト開始...");
    MyIDFA* t = tracking();
    if (!t) return callNextOptIn();
    const rt::LifeToken token = life_.token();
    t->getIDFA([this, token] {
        if (!rt::alive(token)) return;
        logDebug("getIDFARequest() @ IDFA 取得完了");
        callNextOptIn();
    });
}

void MyOptIn::optInUMP() {
    logInfo("optInUMP() @ UMP オプトイン開始");
    // Both conditions are read when the step runs, not when it was queued, because the tracking
    // step before it can change the answer: if tracking was refused, a queued form is still
    // skipped.
    const bool authorised = hasAuthorisationIDFA();
    const bool required = isRequiredOptInUMP();
    MyUMP* c = consent();
    if (!authorised || !required || !c) {
        logInfo(std::string("optInUMP() @ スキップ: 同意確認が不要 (IDFA Auth: ") + tf(authorised) +
                ", UMP Required: " + tf(required) + ")");
        callNextOptIn();
        return;
    }
    const rt::LifeToken token = life_.token();
    c->showConsentForm([this, token] {
        if (rt::alive(token)) callNextOptIn();
    });
}

void MyOptIn::onActivate() {
    SystemBaseClass::onActivate();
    if (_hasWaitingOptIn) {
        logDebug("onActivate() @ 待機中のオプトインを実行");
        // Cleared before the step runs, since that step can lead on to another one that fills the
        // slot anew.
        _hasWaitingOptIn = false;
        run(_waitingOptIn);
    }
}

}  // namespace city
