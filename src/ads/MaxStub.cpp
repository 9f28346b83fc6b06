/*
 * Simulates the ad extension with placeholder views on one stage layer and reports through status
 * events. Each ad kind keeps its own unit id and view, except that interstitial and rewarded ads
 * share a single full-screen view, so one of the init calls must precede showing either. Frame
 * events drive the rewarded loading delay, and the view's close callback drives the end of a
 * full-screen ad. Apart from initialisation, events carry the stored unit id, not the argument of
 * the show or hide call.
 */
#include "ads/MaxStub.h"

#include "ads/MaxAdViewPosition.h"
#include "ads/MaxEvent.h"
#include "ads/MaxStubAdView.h"
#include "ads/MaxStubBannerAdView.h"
#include "ads/MaxStubVideoAdView.h"
#include "frameloft/core/Log.h"
#include "runtime/NativeApplication.h"
#include "runtime/Stage.h"
#include "runtime/StatusEvent.h"

namespace city {

// The delay is converted to whole frames once, from the stage's frame rate at this moment,
// rounding down: 30 frames per second and 5 seconds give 150.
MaxStub::MaxStub(rt::Stage& stage, double rewardedDelaySec, double adScale)
    : driver_(std::make_shared<rt::Sprite>()),
      stage_(stage),
      adScale_(adScale),
      rewardedAdLoadDelayFrame_(static_cast<int>(stage.frameRate() * rewardedDelaySec)) {
    // Reuses the layer an earlier stub left on the stage. A child of that name that is not a
    // container is passed over and a new layer is added.
    auto found = stage.getChildByName(AD_LAYER_NAME);
    adLayer_ = found ? std::dynamic_pointer_cast<rt::DisplayObjectContainer>(found) : nullptr;
    if (!adLayer_) {
        auto layer = std::make_shared<rt::Sprite>();
        layer->setName(AD_LAYER_NAME);
        layer->setMouseEnabled(false);  // its children take the pointer
        stage.addChild(layer);
        adLayer_ = layer;
    }
    frameSub_ = driver_->addEventListener(
        rt::Event::ENTER_FRAME, [this](rt::Event&) { onFrame(); }, 0, false, life_.token());
}

MaxStub::~MaxStub() {
    dispose();
}

// An absent unit is sent as the text "null", so the level is "AdUnitID:null", as for the
// initialisation event.
void MaxStub::send(const std::string& code, const std::optional<std::string>& unit) {
    rt::StatusEvent e(code, "AdUnitID:" + unit.value_or("null"));
    dispatchEvent(e);
}

void MaxStub::raiseLifecycle(const char* type) {
    rt::Event e(type);
    rt::NativeApplication::instance().dispatchEvent(e);
}

// Counts only while a rewarded ad is wanted and not yet loaded. With a delay of 150 the ad becomes
// ready on the 150th counted frame; a delay of 0 still takes one frame.
void MaxStub::onFrame() {
    if (isLoadedRewardedAd_ || !needsLoadedRewardedAd_) return;
    if (++rewardedAdLoadWaitFrame_ < rewardedAdLoadDelayFrame_) return;
    // State is settled before the event goes out, so a listener that calls loadRewarded from
    // "didLoad" starts a fresh wait that is not overwritten here.
    rewardedAdLoadWaitFrame_ = 0;
    needsLoadedRewardedAd_ = false;
    isLoadedRewardedAd_ = true;
    send(MaxEvent::DID_LOAD, adUnitIdRV_);
}

void MaxStub::initialize() {
    isInitialized_ = true;
    send(MaxEvent::DID_INITIALIZE_SDK, std::nullopt);
}

// The view takes the stage size at its first creation and is then kept for both full-screen ad
// kinds until dispose.
void MaxStub::ensureVideoView() {
    if (!videoView_) videoView_ = std::make_shared<MaxStubVideoAdView>(stage_.stageWidth(), stage_.stageHeight());
}

void MaxStub::initInterstitialAd(const std::string& adUnitID) {
    adUnitIdIS_ = adUnitID;
    ensureVideoView();
}

void MaxStub::loadInterstitialAd() {
    send(MaxEvent::DID_LOAD, adUnitIdIS_);
}

bool MaxStub::showInterstitialAd() {
    return showFullScreen(false);
}

void MaxStub::initRewardedAd(const std::string& adUnitID) {
    adUnitIdRV_ = adUnitID;
    ensureVideoView();
}

// The frame count is left alone, so asking again during a wait does not restart the delay.
void MaxStub::loadRewarded() {
    isLoadedRewardedAd_ = false;
    needsLoadedRewardedAd_ = true;
}

bool MaxStub::showRewardedAd() {
    return showFullScreen(true);
}

// Title, unit and buttons are set on every showing because the shared view may last have served
// the other ad kind.
bool MaxStub::showFullScreen(bool rewarded) {
    if (!adLayer_ || !videoView_) return false;
    if (rewarded) {
        videoView_->setTitle("ダミー動画リワード");
        videoView_->setAdUnitId(adUnitIdRV_.value_or("null"));
        videoView_->setUseRewardAndCancelButton();
    } else {
        videoView_->setTitle("ダミー動画インタースティシャル");
        videoView_->setAdUnitId(adUnitIdIS_.value_or("null"));
        videoView_->setUseCloseButton();
    }
    const rt::LifeToken token = life_.token();
    // The callback remembers which ad kind was shown, and the token keeps it from touching the
    // stub once its lifetime has ended.
    videoView_->setCloseEventCallback([this, token, rewarded](bool got, bool failed) {
        if (rt::alive(token)) onFullScreenEnd(rewarded, got, failed);
    });
    adLayer_->addChild(videoView_);
    send(MaxEvent::DID_DISPLAY, rewarded ? adUnitIdRV_ : adUnitIdIS_);
    raiseLifecycle(rt::Event::DEACTIVATE);
    return true;
}

void MaxStub::onFullScreenEnd(bool rewardedAd, bool rewarded, bool failed) {
    // A rewarded ad is used up by any ending, failed or not; another loadRewarded is needed before
    // it reports ready again.
    if (rewardedAd) isLoadedRewardedAd_ = false;
    if (!adLayer_ || !videoView_) return;
    if (videoView_->parent() == adLayer_.get()) adLayer_->removeChild(videoView_);
    raiseLifecycle(rt::Event::ACTIVATE);
    const std::optional<std::string>& unit = rewardedAd ? adUnitIdRV_ : adUnitIdIS_;
    // A failure sends only "didFailToDisplay". Otherwise "didHide" comes first, and
    // "didRewardUser" follows only for a rewarded ad whose reward was earned.
    if (failed) {
        send(MaxEvent::DID_FAIL_TO_DISPLAY, unit);
        return;
    }
    send(MaxEvent::DID_HIDE, unit);
    if (rewardedAd && rewarded) send(MaxEvent::DID_REWARD_USER, adUnitIdRV_);
}

void MaxStub::createMRec(const std::string& adUnitId) {
    adUnitIdMR_ = adUnitId;
    if (!mrecView_) mrecView_ = std::make_shared<MaxStubAdView>("ダミーレクタン広告", adUnitId, 300, 250, adScale_);
    send(MaxEvent::DID_LOAD, adUnitIdMR_);
}

void MaxStub::updateMRecPosition(const std::string&, double pctWidth, int centerX, int centerY) {
    if (!mrecView_) return;
    // pctWidth is a fraction, not a percentage. With a 1000 pixel stage, 0.6 and an ad of 300 by
    // 250, the factor is 2 and the view 600 by 500; centred on (500, 400), its corner lands at
    // (200, 150).
    const double factor = stage_.stageWidth() * pctWidth / mrecView_->adWidth;
    mrecView_->setScaleX(factor);
    mrecView_->setScaleY(factor);
    const double w = mrecView_->adWidth * factor, h = mrecView_->adHeight * factor;
    mrecView_->setX(centerX - w / 2);
    mrecView_->setY(centerY - h / 2);
}

void MaxStub::showMRec(const std::string&) {
    if (!adLayer_ || !mrecView_) return;
    adLayer_->addChild(mrecView_);
    send(MaxEvent::DID_AD_EXPANDED, adUnitIdMR_);
}

void MaxStub::hideMRec(const std::string&) {
    if (!adLayer_ || !mrecView_) return;
    if (mrecView_->parent() == adLayer_.get()) adLayer_->removeChild(mrecView_);
    send(MaxEvent::DID_AD_COLLAPSED, adUnitIdMR_);
}

void MaxStub::destroyMRec(const std::string&) {
    if (!mrecView_) return;
    if (mrecView_->parent()) mrecView_->parent()->removeChild(mrecView_.get());
    mrecView_->dispose();
    mrecView_.reset();
}

bool MaxStub::createBanner(const std::string& adUnitId, const MaxAdViewPosition& position) {
    // Holds the y coordinate, or -1 or -2 as markers resolved below once the view exists and its
    // height is known. An unsupported position returns before the stored unit or view changes.
    double top;
    if (&position == &MaxAdViewPosition::TOP_CENTER) {
        top = 0;
    } else if (&position == &MaxAdViewPosition::CENTERED) {
        top = -1;  // needs the view's height
    } else if (&position == &MaxAdViewPosition::BOTTOM_CENTER) {
        top = -2;
    } else {
        Log::logError("MaxStub", "Not supported ad position. adPosition: " + position.getPosition());
        return false;
    }
    adUnitIdBN_ = adUnitId;
    if (!bannerView_) bannerView_ = std::make_shared<MaxStubBannerAdView>("ダミーバナー広告", adUnitId, adScale_);
    const double h = bannerView_->adHeight;
    // On a stage 1000 high with a banner 100 high, centred gives 450 and bottom gives 900.
    if (top == -1) top = stage_.stageHeight() / 2.0 - h / 2;
    if (top == -2) top = stage_.stageHeight() - h;
    bannerView_->setX(0);
    bannerView_->setY(top);
    send(MaxEvent::DID_LOAD, adUnitIdBN_);
    return true;
}

void MaxStub::showBanner(const std::string&) {
    if (!adLayer_ || !bannerView_) return;
    adLayer_->addChild(bannerView_);
    bannerView_->startAutoRefresh();
    send(MaxEvent::DID_AD_EXPANDED, adUnitIdBN_);
}

void MaxStub::hideBanner(const std::string&) {
    if (!adLayer_ || !bannerView_) return;
    // Refreshing stops only if the banner was on the layer, but "didAdCollapsed" is sent either
    // way.
    if (bannerView_->parent() == adLayer_.get()) {
        adLayer_->removeChild(bannerView_);
        bannerView_->stopAutoRefresh();
    }
    send(MaxEvent::DID_AD_COLLAPSED, adUnitIdBN_);
}

void MaxStub::destroyBanner(const std::string&) {
    if (!bannerView_) return;
    if (bannerView_->parent()) bannerView_->parent()->removeChild(bannerView_.get());
    bannerView_->dispose();
    bannerView_.reset();
}

// Also run by the destructor. The destroy calls ignore their argument and return early when there
// is no view. Without the frame listener, a pending rewarded load no longer completes.
void MaxStub::dispose() {
    if (driver_) driver_->removeEventListener(frameSub_);
    destroyMRec("");
    destroyBanner("");
    if (videoView_) {
        if (videoView_->parent()) videoView_->parent()->removeChild(videoView_.get());
        videoView_->dispose();
        videoView_.reset();
    }
}

}  // namespace city
