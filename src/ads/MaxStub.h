#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"

namespace rt {
class DisplayObjectContainer;
class Sprite;
class Stage;
}  // namespace rt

namespace city {

class MaxAdViewPosition;
class MaxStubAdView;
class MaxStubBannerAdView;
class MaxStubVideoAdView;

/// The desktop stand-in for the native side of the mediation extension. It answers with status
/// events (rt::StatusEvent: code, level "AdUnitID:<unit>") like the native context, shows grey
/// placeholders on the stage layer "Max_AdLayer", makes a rewarded ad ready a set number of frames
/// after it is asked for, and raises the application's deactivate and activate notifications around
/// a full-screen placeholder. Notifications are sent inside the causing call, except the rewarded
/// "didLoad" (per-frame) and the end of a full-screen ad (a press on the placeholder).
class MaxStub : public rt::EventDispatcher {
public:
    static constexpr const char* AD_LAYER_NAME = "Max_AdLayer";

    /// Finds or creates the layer on `stage` and starts the per-frame callback.
    MaxStub(rt::Stage& stage, double rewardedDelaySec = 5, double adScale = 2);
    ~MaxStub() override;

    /// True after `initialize`.
    bool isInitialized() const { return isInitialized_; }
    /// Marks the SDK started and sends "didInitializeSdk".
    void initialize();
    /// True once initialised (no load is needed).
    bool isReadyInterstitialAd() const { return isInitialized_; }
    /// Keeps the interstitial unit; creates the full-screen view if missing.
    void initInterstitialAd(const std::string& adUnitID);
    /// Sends "didLoad" for the interstitial.
    void loadInterstitialAd();
    /// Shows the full-screen placeholder in close mode; false without the layer or the view.
    bool showInterstitialAd();
    /// Initialised and a rewarded ad loaded.
    bool isReadyRewardedAd() const { return isInitialized_ && isLoadedRewardedAd_; }
    /// Keeps the rewarded unit; creates the full-screen view if missing.
    void initRewardedAd(const std::string& adUnitID);
    /// Wants a rewarded ad: "didLoad" after the delay in frames.
    void loadRewarded();
    /// Shows the full-screen placeholder in reward mode (readiness not tested).
    bool showRewardedAd();
    /// Keeps the unit; creates the rectangle view if missing; sends "didLoad".
    void createMRec(const std::string& adUnitId);
    /// Sizes the rectangle view to pctWidth of the stage width, centred on (centerX, centerY).
    void updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY);
    /// Puts the rectangle view on top of the layer; sends "didAdExpanded".
    void showMRec(const std::string& adUnitId);
    /// Takes the rectangle view off the layer; sends "didAdCollapsed".
    void hideMRec(const std::string& adUnitId);
    /// Disposes and forgets the rectangle view.
    void destroyMRec(const std::string& adUnitId);
    /// False (and the error logged: "Not supported ad position. adPosition: ...") for a position other
    /// than top_center, centered and bottom_center; nothing is sent then.
    bool createBanner(const std::string& adUnitId, const MaxAdViewPosition& position);
    /// Puts the banner on top of the layer, starts its refresh; sends "didAdExpanded".
    void showBanner(const std::string& adUnitId);
    /// Takes the banner off the layer, stops its refresh; sends "didAdCollapsed".
    void hideBanner(const std::string& adUnitId);
    /// Disposes and forgets the banner view.
    void destroyBanner(const std::string& adUnitId);
    /// Ends the per-frame callback and releases the views; the layer stays on the stage.
    void dispose();

    /// One displayed frame: advances the rewarded readiness count.
    void onFrame();

    /// The layer, the views (tests and the developer's tools).
    rt::DisplayObjectContainer* adLayer() const { return adLayer_.get(); }
    MaxStubVideoAdView* videoView() const { return videoView_.get(); }
    MaxStubAdView* mrecView() const { return mrecView_.get(); }
    MaxStubBannerAdView* bannerView() const { return bannerView_.get(); }
    /// Frames from a rewarded load request to readiness.
    int rewardedAdLoadDelayFrame() const { return rewardedAdLoadDelayFrame_; }

private:
    void send(const std::string& code, const std::optional<std::string>& unit);
    bool showFullScreen(bool rewarded);
    void onFullScreenEnd(bool rewardedAd, bool rewarded, bool failed);
    void ensureVideoView();
    static void raiseLifecycle(const char* type);

    std::shared_ptr<rt::Sprite> driver_;
    rt::Stage& stage_;
    std::shared_ptr<rt::DisplayObjectContainer> adLayer_;
    double adScale_;
    bool isInitialized_ = false;
    std::shared_ptr<MaxStubVideoAdView> videoView_;
    std::shared_ptr<MaxStubAdView> mrecView_;
    std::shared_ptr<MaxStubBannerAdView> bannerView_;
    std::optional<std::string> adUnitIdIS_, adUnitIdRV_, adUnitIdMR_, adUnitIdBN_;
    bool isLoadedRewardedAd_ = false;
    bool needsLoadedRewardedAd_ = false;
    int rewardedAdLoadDelayFrame_;
    int rewardedAdLoadWaitFrame_ = 0;
    uint64_t frameSub_ = 0;
    rt::Lifetime life_;
};

}  // namespace city
