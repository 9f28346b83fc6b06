#include "ads/AdManager.h"

#include "ads/VideoAdResult.h"
#include "app/Main.h"
#include "runtime/Clock.h"
#include "runtime/MouseEvent.h"
#include "runtime/Shape.h"
#include "storage/BaseSharedObject.h"

namespace city {

AdManager::AdManager(const std::string& lang)
    : SystemBaseClass("AdManager", false), lang_(lang), lastInterMs_(rt::getTimer()), lastRewardMs_(rt::getTimer()) {
    houchiLimit_ = 60 * (main ? main->fps : 20);
}

AdManager::~AdManager() {
    if (Main* app = Main::getInstance())
        for (auto id : mainSubs_) app->removeEventListener(id);
}

void AdManager::setup(const std::string& idfa, bool canRequestAds) {
    idfa_ = idfa;
    canRequestAds_ = canRequestAds;
    setUp_ = true;
}

void AdManager::useJishaZengamen(double haikeiAlpha) {
    zengamenEnabled_ = true;
    zengamenAlpha_ = haikeiAlpha;
}

void AdManager::useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeButton,
                             std::shared_ptr<rt::BitmapData> title) {
    wallHaikei_ = std::move(haikei);
    wallClose_ = std::move(closeButton);
    wallTitle_ = std::move(title);
    wallEnabled_ = true;
}

void AdManager::showJishaWall() {
    if (!wallEnabled_) return;
    hideAllAds();
}

void AdManager::useInterAdMC(InterCallback interAdStartCallback, InterCallback interAdEndCallback) {
    interAdStart_ = std::move(interAdStartCallback);
    interAdEnd_ = std::move(interAdEndCallback);
    interAdMcEnabled_ = true;
    houchiLimit_ = 60 * (main ? main->fps : 20);
}

bool AdManager::houchiWatching() const {
    return houchiOn_ && !isSinsaMode() && !isNoAdMode();
}

void AdManager::setHouchiOn(bool on, int sec) {
    houchiOn_ = on;
    houchiCnt_ = 0;
    if (sec != -1) houchiLimit_ = sec * (main ? main->fps : 20);
    Main* app = main ? main : Main::getInstance();
    if (app)
        for (auto id : mainSubs_) app->removeEventListener(id);
    mainSubs_.clear();
    frameSource_.reset();
    if (!houchiWatching()) {
        logInfo("放置時チェックを OFF にしました。");
        return;
    }
    logInfo("放置時チェックを ON にしました。");
    if (app) {
        auto restart = [this](rt::Event&) { houchiCnt_ = 0; };
        mainSubs_.push_back(app->addEventListener(rt::MouseEvent::CLICK, restart, 0, false, life_.token()));
        mainSubs_.push_back(app->addEventListener(rt::MouseEvent::MOUSE_MOVE, restart, 0, false, life_.token()));
    }
    frameSource_ = std::make_shared<rt::Shape>();
    frameSource_->addEventListener(
        rt::Event::ENTER_FRAME, [this](rt::Event&) { houchiStep(); }, 0, false, life_.token());
}

void AdManager::houchiStep() {
    if (!main || main->chudanFlg == 1) return;
    if (++houchiCnt_ < houchiLimit_) return;
    if (isShownInterAdMC() || !isReadyInterAdRectan() || isShownJishaZengamen()) return;
    houchiCnt_ = 0;
    showInterAdMC("Houchi");
}

int AdManager::getLastInterSec() const {
    return static_cast<int>((rt::getTimer() - lastInterMs_) / 1000);
}

int AdManager::getLastRewardVideoSec() const {
    return static_cast<int>((rt::getTimer() - lastRewardMs_) / 1000);
}

void AdManager::closeAllAdsAndJisha() {}

void AdManager::hideAllAds() {}

void AdManager::unHideAllAds() {}

void AdManager::onActivate() {
    SystemBaseClass::onActivate();
}

void AdManager::reset() {
    zengamenCnt = 0;
    resetInterAdCondition();
}

void AdManager::resetInterAdCondition() {
    sceneChangeCnt_ = 0;
    lastInterMs_ = rt::getTimer();
    houchiCnt_ = 0;
}

bool AdManager::isNoAdMode() const {
    return getFromDB("System.NoAds", false).toBool();
}

bool AdManager::showInterAdMC(const std::string& interAdType) {
    lastInterKind_ = interAdType;
    // The static interstitial screen is not part of this build: nothing is shown.
    return false;
}

void AdManager::playInterstitial(const std::string& eventName, VideoCallback videoFinishedCallback,
                                 const std::string& interAdType) {
    (void)eventName;
    lastInterKind_ = interAdType;
    if (videoFinishedCallback) videoFinishedCallback(VideoAdResult::FAILED);
}

void AdManager::playRewardedAd(const std::string& eventName, VideoCallback videoFinishedCallback) {
    (void)eventName;
    if (videoFinishedCallback) videoFinishedCallback(VideoAdResult::FAILED);
}

void AdManager::callInterAdEndCallback() {
    if (interAdEnd_) interAdEnd_(false, lastInterKind_);
}

void AdManager::showJishaZengamen() {
    if (!zengamenEnabled_) return;
    hideAllAds();
    ++zengamenCnt;
}

}  // namespace city
