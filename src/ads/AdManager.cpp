/*
 * Gates banner, MREC, interstitial and in-house promotion display, and carries each video request
 * from play call to result. Show methods check the modes first and then record a wish, which later
 * hide, restore and close calls use to decide what the adapter displays. An accepted video request
 * stores its tag and callback, goes to the adapter (a rewarded one possibly after a wait), and
 * comes back through a finish handler that ends in callBack. The waiting path reports cancel and
 * timeout to callBack directly. requestOpen_ spans the whole trip, so it must be set before any
 * path that can end the request and cleared before the requester is called.
 */
#include "ads/AdManager.h"

#include "ads/AppLovinMax.h"
#include "ads/Appjisha.h"
#include "ads/InterAdMC.h"
#include "ads/InterAdType.h"
#include "ads/VideoAdResult.h"
#include "ads/Zengamen.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "frameloft/pop/DefaultVideoLoading.h"
#include "frameloft/utility/Device.h"
#include "runtime/Clock.h"
#include "runtime/Shape.h"
#include "runtime/StoredNumber.h"
#include "services/ApiHelper.h"
#include "services/MyAnalytics.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {

constexpr int64_t LOADING_TIMEOUT_MS = 30000;

// Whole seconds, fraction dropped: 1999 ms gives 1. lastCMTime is kept in this unit, while the two
// video times are kept in milliseconds.
int64_t nowSec() {
    return rt::wallTimeMs() / 1000;
}

// Without a hub or its analytics the event is silently dropped, so callers need no check of their
// own.
void sendEvent(const std::string& name) {
    if (MainShori* hub = MainShori::instance(); hub && hub->analytics) hub->analytics->sendEvent(name);
}

// The interstitial's rule for a counted view. Rewarded videos use a stricter one: only "finished"
// counts.
bool isFinishedOrCanceled(const std::string& r) {
    return r == VideoAdResult::FINISHED || r == VideoAdResult::CANCELED;
}

}  // namespace

AdManager::AdManager(const std::string& language, bool enableDebugLog, IFLogger* logger)
    : SystemBaseClass("AdManager", enableDebugLog, logger), lang(language) {
    // One clock reading starts all three timers, so the "seconds since" getters count from
    // construction until something is shown or reset.
    const int64_t now = rt::wallTimeMs();
    lastCMTime = now / 1000;
    lastInterVideoAdTime = now;
    lastRewardedVideoAdTime = now;
    maxAd_ = std::make_unique<AppLovinMax>(*this, enableDebugLog, logger);
    startSinsaCheck();
    waitFrameSource_ = std::make_shared<rt::Shape>();
    setVideoLoading(DefaultVideoLoading::create(lang));
}

AdManager::~AdManager() {
    if (loadingTimeoutTimer) rt::timers().cancel(loadingTimeoutTimer);
    // The adapter was given a reference to this object, so it is destroyed here, while the other
    // members still exist.
    maxAd_.reset();
}

// ---- life cycle ----

void AdManager::setup(std::optional<std::string> idfa, bool canRequestAds) {
    // Copied before the next line moves the argument away; swapping the two lines would store a
    // moved-from string.
    idfa_ = idfa;
    maxAd_->setup(std::move(idfa), canRequestAds);
}

void AdManager::onActivate() {
    SystemBaseClass::onActivate();
    maxAd_->onActivate();
}

void AdManager::onDeactivate() {
    SystemBaseClass::onDeactivate();
}

// Leaves the stored view counters and the times of the last videos as they are.
void AdManager::reset() {
    zengamenCnt = 0;
    resetInterAdCondition();
}

// ---- review, no-ads and test modes ----

void AdManager::startSinsaCheck() {
    // Other platforms send no request and keep the flag's initial false, which means review mode
    // off.
    if (!Device::isIos()) {
        logInfo("startSinsaCheck() @ iOS ではないので審査モード OFF にします。");
        return;
    }
    Main* app = main ? main : Main::getInstance();
    if (!app) return;
    sinsaApi = std::make_shared<ApiHelper>("SinsaCheckApi", true);
    // The reply may arrive after this object is gone, so the lifetime token is tested before any
    // member is touched.
    sinsaApi->successHandler = [this, token = life_.token()](const std::string& reply) {
        if (rt::alive(token)) onSinsaReply(reply);
    };
    sinsaApi->setUrl(ApiHelper::serverUrl(app->domain, "/api_v1/get_shinsei.php?app_id=" + std::to_string(app->appID)),
                     true, 30, 30);
    sinsaApi->sendRequest();
}

void AdManager::onSinsaReply(const std::string& reply) {
    const std::string key = "sinsei_v_no=";
    const size_t at = reply.find(key);
    // A reply without the key turns review mode on, which withholds ads rather than showing them.
    if (at == std::string::npos) {
        logWarning("onSinsaReply() @ 受信データが不正です。");
        _isSinsaMode = true;
    } else {
        // Only the key is cut out, and everything left must equal vNo exactly. With vNo "1.2", the
        // reply "sinsei_v_no=1.2" gives ON and "sinsei_v_no=1.3" gives OFF.
        std::string rest = reply;
        rest.erase(at, key.size());
        _isSinsaMode = rest == MainShori::vNo;
    }
    logInfo(std::string("onSinsaReply() @ 審査モードは ") + (_isSinsaMode ? "ON" : "OFF") + " です。");
    // The idle interstitial may have been switched on before the reply came. The screen is null if
    // useInterAdMC has not run yet.
    if ((_isSinsaMode || isNoAdMode()) && interAdMC) interAdMC->setHouchi(false);
    if (sinsaApi) sinsaApi->dispose();  // kept until the facade goes: this runs inside its callback
}

// Read from the store on each call, so a change applies from the next gate check without any
// cached flag to update.
bool AdManager::isNoAdMode() const {
    return getFromDB("System.NoAds", false).toBool();
}

void AdManager::enableNoAdsMode() {
    logInfo("enableNoAdsMode() @ 広告非表示モード ON");
    setForDB("System.NoAds", true, true);
    closeFooter();
    // If the interstitial's MREC is wished, this call puts it back on screen; the next one then
    // finds both wishes false and hides it.
    closeRectan();
    closeInterAdRectan();
}

// Show calls made during no-ads mode were refused without recording a wish, so those ads do not
// appear here by themselves; their owners must ask again.
void AdManager::disableNoAdsMode() {
    logInfo("disableNoAdsMode() @ 広告非表示モード OFF");
    setForDB("System.NoAds", false, true);
    unHideAllAds();
}

// Closing and showing again passes each wished ad through the gate anew. When enabling, the show
// call is refused and the wish stays dropped, so switching the mode off later does not bring that
// ad back.
void AdManager::enableAdFailureMode(bool enable) {
    _isAdFailureMode = enable;
    if (_isShownFooter) {
        closeFooter();
        showFooter();
    }
    if (_isShownMRec) {
        closeRectan();
        showRectan();
    }
}

void AdManager::enableDebugMode(bool enable) {
    maxAd_->setCreativeDebuggerEnabled(enable);
}

void AdManager::showVideoAdDebugger() {
    maxAd_->showDebugger();
}

// ---- banner and MREC ----

void AdManager::hideAllAds() {
    maxAd_->hideBanner();
    maxAd_->hideMRec();
}

void AdManager::unHideAllAds() {
    // Both MREC uses go through the same adapter calls, so only one place can be active. The
    // interstitial's place wins, and the early return also keeps the footer hidden beneath it.
    if (isShownInterAdMRec) {
        maxAd_->showMRec(interAdMRecWidth, static_cast<int>(interAdMRecCenterPoint.x),
                         static_cast<int>(interAdMRecCenterPoint.y));
        return;
    }
    if (_isShownFooter) maxAd_->showBanner();
    if (_isShownMRec)
        maxAd_->showMRec(mrecWidth, static_cast<int>(mrecCenterPoint.x), static_cast<int>(mrecCenterPoint.y));
}

// The promotions' stop callbacks run unHideAllAds, so the footer and dialog MREC are closed last;
// in the reverse order a callback could act on wishes that are about to be dropped.
void AdManager::closeAllAdsAndJisha() {
    closeJishaZengamen();
    closeJishaWall();
    closeInterAdMC();
    closeFooter();
    closeRectan();
}

bool AdManager::isReadyFooter() const {
    return maxAd_->isReadyBanner() && !_isAdFailureMode;
}

void AdManager::showFooter() {
    if (_isSinsaMode || isNoAdMode() || _isAdFailureMode) return;
    // Recorded after the mode gate but before the interstitial check: a refused footer leaves no
    // wish, while one skipped because of the static interstitial appears at the next unHideAllAds.
    _isShownFooter = true;
    if (isShownInterAdMC()) {
        logDebug("showFooter() @ 静止インステ表示中なので表示スキップ。");
        return;
    }
    maxAd_->showBanner();
}

void AdManager::closeFooter() {
    _isShownFooter = false;
    maxAd_->hideBanner();
}

bool AdManager::isReadyRectan() const {
    return maxAd_->isReadyMRec() && !_isAdFailureMode;
}

// Returns the centre in global coordinates and the width through the out parameter. A 300 x 250
// object whose origin maps to (100, 200) gives (250, 325) and width 300.
rt::Point AdManager::placeOf(rt::DisplayObject* targetObj, double& width) const {
    const rt::Point origin = targetObj->localToGlobal(rt::Point(0, 0));
    width = targetObj->width();
    return {origin.x + targetObj->width() / 2, origin.y + targetObj->height() / 2};
}

void AdManager::showRectan(rt::DisplayObject* targetObj) {
    if (_isSinsaMode || isNoAdMode() || _isAdFailureMode) return;
    // The place is measured once, so a placeholder that moves later needs another call. Without
    // one the stored place is reused, as enableAdFailureMode relies on.
    if (targetObj) mrecCenterPoint = placeOf(targetObj, mrecWidth);
    _isShownMRec = true;
    maxAd_->showMRec(mrecWidth, static_cast<int>(mrecCenterPoint.x), static_cast<int>(mrecCenterPoint.y));
}

void AdManager::closeRectan() {
    _isShownMRec = false;
    // The shared MREC moves back to the interstitial's place instead of being hidden while that
    // wish stands.
    if (isShownInterAdMRec)
        maxAd_->showMRec(interAdMRecWidth, static_cast<int>(interAdMRecCenterPoint.x),
                         static_cast<int>(interAdMRecCenterPoint.y));
    else
        maxAd_->hideMRec();
}

void AdManager::showInterAdRectan(rt::DisplayObject* targetObj) {
    if (_isSinsaMode || isNoAdMode() || _isAdFailureMode) return;
    // Kept apart from the dialog's place, so closeInterAdRectan can return the MREC to where the
    // dialog had it.
    if (targetObj) interAdMRecCenterPoint = placeOf(targetObj, interAdMRecWidth);
    isShownInterAdMRec = true;
    maxAd_->showMRec(interAdMRecWidth, static_cast<int>(interAdMRecCenterPoint.x),
                     static_cast<int>(interAdMRecCenterPoint.y));
}

void AdManager::closeInterAdRectan() {
    isShownInterAdMRec = false;
    if (_isShownMRec)
        maxAd_->showMRec(mrecWidth, static_cast<int>(mrecCenterPoint.x), static_cast<int>(mrecCenterPoint.y));
    else
        maxAd_->hideMRec();
}

// ---- interstitial conditions and counters ----

int AdManager::getLastInterSec() const {
    return static_cast<int>(nowSec() - lastCMTime);
}

// The video finish handlers in this file do not call this; a finished video alone leaves the scene
// count and lastCMTime unchanged.
void AdManager::resetInterAdCondition() {
    logInfo("resetInterAdCondition() @ インステ条件をリセットしました。");
    sceneChangeCount = 0;
    lastCMTime = nowSec();
    if (interAdMC) interAdMC->resetHouchiTime();
}

void AdManager::countUp(const char* key) {
    const rt::Value v = getFromDB(key, rt::Value());
    // An absent value becomes 1 and a stored 4 becomes 5. The upper bound of INT32_MAX - 1 leaves
    // room for the + 1, so the sum still fits an int.
    setForDB(key, v.isNullish() ? 1 : rt::storedInt<int>(v, 0, INT32_MAX - 1) + 1);
}

int AdManager::getInterstitialViewsCount() const {
    return getFromDB("System.ISCount", 0).toInt();
}

void AdManager::resetInterstitialViewsCount() {
    setForDB("System.ISCount", 0);
}

int AdManager::getRewardedAdViewsCount() const {
    return getFromDB("System.RVCount", 0).toInt();
}

void AdManager::resetRewardedAdViewsCount() {
    setForDB("System.RVCount", 0);
}

// ---- video flows ----

bool AdManager::isReadyInterstitial() const {
    return maxAd_->isReadyInterstitial();
}

bool AdManager::isReadyRewardedAd() const {
    return maxAd_->isReadyRewardedAd();
}

bool AdManager::isPlayingInterstitial() const {
    return maxAd_->isPlayingVideoAd();
}

// A failed video does not move the start time. The millisecond difference is divided last, so
// 61999 ms gives 61.
int AdManager::getLastInterVideoSec() const {
    return static_cast<int>((rt::wallTimeMs() - lastInterVideoAdTime) / 1000);
}

int AdManager::getLastRewardVideoSec() const {
    return static_cast<int>((rt::wallTimeMs() - lastRewardedVideoAdTime) / 1000);
}

void AdManager::setInterstitialLoadCallback(std::function<void(bool)> callback) {
    maxAd_->interstitialLoadedCallback(std::move(callback));
}

void AdManager::setRewardedAdLoadCallback(std::function<void(bool)> callback) {
    maxAd_->rewardedAdLoadedCallback(std::move(callback));
}

void AdManager::setVideoLoading(std::shared_ptr<BaseVideoLoading> videoLoading) {
    // The old overlay leaves its parent first, otherwise it would stay attached beside the new
    // one. Passing null just removes it.
    if (videoLoadingPop && videoLoadingPop->parent()) videoLoadingPop->parent()->removeChild(videoLoadingPop.get());
    videoLoadingPop = std::move(videoLoading);
    if (Main* app = main ? main : Main::getInstance(); app && videoLoadingPop) app->addChild(videoLoadingPop);
}

void AdManager::playInterstitial(const std::string& tag, VideoCallback callback, const std::string& interAdType) {
    logInfo("playInterstitial() @ インステ再生開始。Event:" + tag);
    // Must come before the members are written, or a refused request would overwrite the tag and
    // callback of the open one.
    if (refuseOverlap(callback)) return;
    requestOpen_ = true;
    eventName = tag;
    videoFinishedCallback = std::move(callback);
    // Tested before the failure mode, so skip wins when both are on. These early ends go through
    // the finish handler: a skipped video is counted and reported like a played one, and postVideo
    // runs without a preVideo before it.
    if (_isVideoAdSkipMode) return finishedInterstitialCallback(VideoAdResult::FINISHED);
    if (!maxAd_->isReadyInterstitial() || _isAdFailureMode) return finishedInterstitialCallback(VideoAdResult::FAILED);
    // Reached only when a video is about to play, so refused, skipped and failed requests do not
    // trigger the start callback.
    callInterAdStartCallback(true, interAdType);
    maxAd_->playInterstitial();
}

void AdManager::playRewardedAd(const std::string& tag, VideoCallback callback) {
    logInfo("playRewardedAd() @ リワード再生開始。Event:" + tag);
    if (refuseOverlap(callback)) return;
    requestOpen_ = true;
    eventName = tag;
    videoFinishedCallback = std::move(callback);
    if (_isVideoAdSkipMode) return finishedRewardedAdCallback(VideoAdResult::FINISHED);
    if (_isAdFailureMode) return finishedRewardedAdCallback(VideoAdResult::FAILED);
    // Unlike an interstitial, a rewarded request waits for a load. A frame listener polls
    // readiness and cancel while a timer limits the wait; whichever comes first calls endWait,
    // which stops both, so the wait has one outcome.
    if (!maxAd_->isReadyRewardedAd()) {
        if (videoLoadingPop) videoLoadingPop->show();
        if (loadingTimeoutTimer) rt::timers().cancel(loadingTimeoutTimer);
        loadingTimeoutTimer = rt::timers().setTimeout(
            LOADING_TIMEOUT_MS, [this] { waitTimeout(); }, life_.token());
        // Removing earlier listeners first keeps waitStep to one call per frame.
        waitFrameSource_->removeEventListeners(rt::Event::ENTER_FRAME);
        waitFrameSource_->addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { waitStep(); }, 0, false, life_.token());
        return;
    }
    maxAd_->playRewardedAd();
}

// Must run before playing or calling back, because the requester may start a new wait at once and
// this would then tear down the new timer and listener. Repeating it is harmless for the timer,
// whose id is 0 afterwards.
void AdManager::endWait() {
    if (loadingTimeoutTimer) rt::timers().cancel(loadingTimeoutTimer);
    loadingTimeoutTimer = 0;
    waitFrameSource_->removeEventListeners(rt::Event::ENTER_FRAME);
    if (videoLoadingPop) videoLoadingPop->close();
}

void AdManager::waitStep() {
    // Cancel is tested before readiness, so it wins even when the video loads in the same frame.
    // The application was not paused yet, so the result goes straight to callBack, with no
    // postVideo, count or event.
    if (videoLoadingPop && videoLoadingPop->isCancel()) {
        logDebug("waitStep() @ ユーザーによってキャンセルされた。");
        endWait();
        callBack(VideoAdResult::CANCELED);
        return;
    }
    if (!maxAd_->isReadyRewardedAd()) return;
    endWait();
    // The request stays open here; it ends when finishedRewardedAdCallback receives the result.
    maxAd_->playRewardedAd();
}

void AdManager::waitTimeout() {
    // The timer has already fired, so its id is cleared first and endWait has nothing to cancel.
    loadingTimeoutTimer = 0;
    endWait();
    callBack(VideoAdResult::TIMEOUT);
}

bool AdManager::refuseOverlap(const VideoCallback& callback) {
    if (!requestOpen_ && !maxAd_->isPlayingVideoAd()) return false;
    // The open request keeps its tag and callback; the new one ends at once.
    logWarning("refuseOverlap() @ 別の動画リクエストが進行中のため失敗とします。");
    // Called directly, since callBack would consume the open request's callback and clear
    // requestOpen_. No count, event or resume happens for the refused request.
    if (callback) callback(VideoAdResult::FAILED);
    return true;
}

void AdManager::callBack(const std::string& result) {
    // The callback is moved out and the request closed before the call, so the requester may start
    // the next video from inside it without requestOpen_ refusing it. A second call for the same
    // request finds no callback and does nothing.
    VideoCallback cb = std::move(videoFinishedCallback);
    videoFinishedCallback = nullptr;
    requestOpen_ = false;
    if (cb) cb(result);
}

// The screens closed here are not reopened by postVideo; only the pause is undone.
void AdManager::preVideo() {
    logInfo("preVideo() @ -------------------- VIDEO AD START --------------------");
    closeJishaZengamen();
    closeJishaWall();
    closeInterAdMC();
    if (MainShori* hub = MainShori::instance()) hub->deactivate();
}

void AdManager::postVideo() {
    logInfo("postVideo() @ -------------------- VIDEO AD END --------------------");
    if (MainShori* hub = MainShori::instance()) hub->activate();
}

void AdManager::willPlayInterstitialCallback() {
    preVideo();
}

void AdManager::willPlayRewardedAdCallback() {
    preVideo();
}

void AdManager::finishedInterstitialCallback(const std::string& result) {
    logInfo("finishedInterstitialCallback() @ インステ終了。Result: " + result);
    // Time and count are updated before the requester is called, so it reads fresh values.
    // "canceled" adds a view and sends "IS-" plus the tag; "failed" does neither, but still
    // resumes and reports.
    if (isFinishedOrCanceled(result)) {
        lastInterVideoAdTime = rt::wallTimeMs();
        countUp("System.ISCount");
    }
    postVideo();
    if (eventName && isFinishedOrCanceled(result)) sendEvent("IS-" + *eventName);
    // Cleared before callBack, because the requester may start another video there, and clearing
    // afterwards would erase the new tag.
    eventName.reset();
    callBack(result);
}

void AdManager::finishedRewardedAdCallback(const std::string& result) {
    logInfo("finishedRewardedAdCallback() @ リワード終了。Result: " + result);
    // A canceled rewarded video leaves the count and time alone and sends no event, unlike a
    // canceled interstitial.
    const bool finished = result == VideoAdResult::FINISHED;
    if (finished) {
        lastRewardedVideoAdTime = rt::wallTimeMs();
        countUp("System.RVCount");
    }
    postVideo();
    if (eventName && finished) sendEvent("RV-" + *eventName);
    eventName.reset();
    callBack(result);
}

void AdManager::tapVideoAdCallback() {
    logInfo("tapVideoAdCallback() @ -------------------- VIDEO AD TAP --------------------");
}

// ---- static interstitial gates ----

void AdManager::useInterAdMC(InterCallback startCb, InterCallback endCb) {
    // The start callback also serves interstitial videos, through callInterAdStartCallback, so it
    // is told of both kinds.
    interAdStartCallback = std::move(startCb);
    interAdEndCallback = std::move(endCb);
    interAdMC = InterAdMC::create();
}

bool AdManager::isShownInterAdMC() const {
    return interAdMC && interAdMC->isShown();
}

bool AdManager::showInterAdMC(const std::string& interAdType) {
    logDebug("showInterAdMC() @ " + interAdType);
    // Only these gates decide the return value; true means the show call was made.
    if (!isEnableInterAd || !interAdMC || _isSinsaMode || isNoAdMode()) return false;
    interAdMC->show(interAdType);
    return true;
}

void AdManager::closeInterAdMC() {
    if (interAdMC && interAdMC->isShown()) interAdMC->close();
}

void AdManager::keepTopInterAdMC() {
    if (interAdMC) interAdMC->keepTop();
}

void AdManager::setHouchiOn(bool on, int sec) {
    // Before useInterAdMC there is no screen and the setting is not remembered, so the switch has
    // to be set after it. The same holds for setChudanFukkiOn.
    if (interAdMC) interAdMC->setHouchi(on, sec);
}

bool AdManager::getHouchiOn() const {
    return interAdMC && interAdMC->isEnabledHouchi();
}

void AdManager::setChudanFukkiOn(bool on) {
    if (interAdMC) interAdMC->setChudanFukki(on);
}

bool AdManager::getChudanFukkiOn() const {
    return interAdMC && interAdMC->isEnabledChudanFukki();
}

void AdManager::callInterAdStartCallback(bool isVideoAd, const std::string& interAdType) {
    // Kept because callInterAdEndCallback takes no arguments and reports these values. Once it has
    // run, the kind is empty and a further call would pass "".
    interAdIsVideo = isVideoAd;
    interAdType_ = interAdType;
    if (interAdStartCallback) interAdStartCallback(isVideoAd, interAdType);
}

void AdManager::callInterAdEndCallback() {
    if (interAdEndCallback) interAdEndCallback(interAdIsVideo, interAdType_.value_or(""));
    interAdType_.reset();
}

// ---- in-house promotions ----

void AdManager::createZengamen() {
    Main* app = main ? main : Main::getInstance();
    // Leaves jishaZengamen null, so callers test it after this call.
    if (!app) return;
    jishaZengamen = Zengamen::create(app, &app->appStage(), app->domain, app->appID, MainShori::vNo, lang);
    jishaZengamen->set_alpha(jishaZengamenHaikeiAlpha);
    // Undoes the hideAllAds of showJishaZengamen when the screen stops; wishes decide what
    // returns.
    jishaZengamen->setStopCallback([this, token = life_.token()](int) {
        if (rt::alive(token)) unHideAllAds();
    });
}

void AdManager::useJishaZengamen(double haikeiAlpha) {
    isUseJishaZengamen = true;
    // Stored as well as applied, because closeJishaZengamen drops the screen and createZengamen
    // needs the opacity for the next one.
    jishaZengamenHaikeiAlpha = haikeiAlpha;
    if (jishaZengamen)
        jishaZengamen->set_alpha(haikeiAlpha);
    else
        createZengamen();
}

bool AdManager::isShownJishaZengamen() const {
    return jishaZengamen && jishaZengamen->isStart();
}

void AdManager::showJishaZengamen() {
    if (!isUseJishaZengamen) return logDebug("showJishaZengamen() @ 自社全画面は有効化されていません。");
    if (!jishaZengamen) createZengamen();
    closeInterAdMC();
    closeJishaWall();
    // Comes after the wall is closed, since the wall's stop callback runs unHideAllAds and would
    // bring the ads back over the promotion.
    hideAllAds();
    ++zengamenCnt;
    if (jishaZengamen) jishaZengamen->_start();
}

void AdManager::closeJishaZengamen() {
    if (!jishaZengamen) return logDebug("closeJishaZengamen() @ 自社全画面は作成されていません。");
    // This second owner keeps the screen alive through the stop callback and the removal, even if
    // the member is reset meanwhile. It is stopped while still attached, then removed and dropped,
    // so the next show builds a new one.
    auto screen = jishaZengamen;
    if (screen->isStart()) screen->call_zengamen_stop(0);
    if (screen->parent()) screen->parent()->removeChild(screen.get());
    jishaZengamen.reset();
}

void AdManager::useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeButton,
                             std::shared_ptr<rt::BitmapData> title) {
    // Nothing is built yet. The pictures stay in the members because showJishaWall creates the
    // wall again after each close.
    isUseJishaWall = true;
    jishaWallHaikei = std::move(haikei);
    jishaWallCloseButton = std::move(closeButton);
    jishaWallTitle = std::move(title);
}

bool AdManager::isShownJishaWall() const {
    return jishaWall && jishaWall->isStart();
}

void AdManager::showJishaWall() {
    if (!isUseJishaWall) return logDebug("showJishaWall() @ 自社ウォールは作成されていません。");
    if (!jishaWall) {
        Main* app = main ? main : Main::getInstance();
        // Returns before anything is closed or hidden, so without an application the screen stays
        // as it was.
        if (!app) return;
        jishaWall = Appjisha::create(app, &app->appStage(), app->domain, app->appID, MainShori::vNo, 1, jishaWallHaikei,
                                     jishaWallCloseButton, jishaWallTitle, lang);
        jishaWall->setStopCallback([this, token = life_.token()](int) {
            if (rt::alive(token)) unHideAllAds();
        });
    }
    closeInterAdMC();
    closeJishaZengamen();
    // Last before the start, for the same reason as in showJishaZengamen: closing the other
    // promotion can restore the ads.
    hideAllAds();
    jishaWall->_start();
}

void AdManager::closeJishaWall() {
    if (!jishaWall) return logDebug("closeJishaWall() @ 自社ウォールは作成されていません。");
    // Holds the wall until its stop callback and removal are done, as closeJishaZengamen does for
    // its screen.
    auto screen = jishaWall;
    if (screen->isStart()) screen->call_stop(0);
    if (screen->parent()) screen->parent()->removeChild(screen.get());
    jishaWall.reset();
}

// ---- superseded aliases ----

void AdManager::_adStopAll() {
    logWarning("_adStopAll() @ 古い広告ストップオールが呼ばれた。");
    closeAllAdsAndJisha();
}

void AdManager::_adActiveAll() {
    logWarning("_adActiveAll() @ 古い広告復帰オールが呼ばれた。");
    unHideAllAds();
}

// Keeps the wishes, so _adActiveAll brings the ads back; after _adStopAll the footer and dialog
// MREC wishes are gone and it does not.
void AdManager::_adChudanAll() {
    logWarning("_adChudanAll() @ 古い広告中断オールが呼ばれた。");
    hideAllAds();
}

void AdManager::_adReloadAll() {
    logWarning("_adReloadAll() @ 古い広告リロードオールが呼ばれた。");
}

}  // namespace city
