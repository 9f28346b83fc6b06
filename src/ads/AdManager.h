#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/Lifetime.h"
#include "runtime/Point.h"
#include "runtime/Timers.h"

namespace city {

class AppLovinMax;
class ApiHelper;
class Appjisha;
class BaseVideoLoading;
class InterAdMC;
class Zengamen;

/// The ad facade: the one object through which the system deals with ads and in-house promotion.
/// It decides whether the banner, the MREC, the static interstitial and the promotions may show
/// (review, no-ads and test modes), hides and restores them around full-screen things, turns every
/// video request into exactly one result ("finished", "canceled", "failed" or "timeout"), pauses the
/// application around a video and keeps the interstitial conditions and the view counters.
/// A wish (footer, dialog MREC, static interstitial's MREC) records that an ad is wanted on screen;
/// hiding never changes a wish, closing does.
class AdManager : public SystemBaseClass {
public:
    /// Receives one video result ("finished", "canceled", "failed" or "timeout").
    using VideoCallback = std::function<void(const std::string& result)>;
    /// Told (whether the interstitial is a video, its kind) when any interstitial starts or ends.
    using InterCallback = std::function<void(bool isVideoAd, const std::string& kubun)>;

    /// Creates the mediation adapter, starts the review-mode check and installs the loading overlay.
    explicit AdManager(const std::string& lang = "ja", bool enableDebugLog = false, IFLogger* logger = nullptr);
    ~AdManager() override;

    // ---- life cycle and set-up ----
    /// Keeps the advertising identifier (nullopt: not known) and the consent; repeated calls accepted.
    void setup(std::optional<std::string> idfa, bool canRequestAds);
    /// Active again; the adapter resumes loads suspended during the pause.
    void onActivate() override;
    /// Inactive; nothing else.
    void onDeactivate() override;
    /// The promotion count back to 0 and the interstitial conditions reset.
    void reset();
    /// The identifier given to `setup`.
    const std::optional<std::string>& IDFA() const { return idfa_; }

    // ---- review, no-ads and test modes ----
    /// The store's review mode.
    bool isSinsaMode() const { return _isSinsaMode; }
    /// True when the review mode is off: ads and review-related elements may be shown.
    bool sinsaCheck() const { return !_isSinsaMode; }
    /// The no-ads mode (main store "System.NoAds", missing = false).
    bool isNoAdMode() const;
    /// Stores the no-ads mode (flushed) and closes the footer and both MREC wishes.
    void enableNoAdsMode();
    /// Clears the no-ads mode (flushed) and shows again what is wished.
    void disableNoAdsMode();
    /// Test mode: every video request ends "finished" at once.
    bool isVideoAdSkipMode() const { return _isVideoAdSkipMode; }
    void enableVideoAdSkipMode(bool enable = true) { _isVideoAdSkipMode = enable; }
    /// Test mode: every ad fails.
    bool isAdFailureMode() const { return _isAdFailureMode; }
    void enableAdFailureMode(bool enable = true);
    /// Switches the mediation SDK's creative debugger.
    void enableDebugMode(bool enable = true);
    /// Opens the mediation SDK's debugger screen.
    void showVideoAdDebugger();
    /// The review-mode request's reply handler.
    void onSinsaReply(const std::string& reply);

    // ---- banner and MREC ----
    /// Hides the banner and the MREC; the wishes stay.
    void hideAllAds();
    /// Shows again what is wished (only the static interstitial's MREC while that is wished).
    void unHideAllAds();
    /// Closes the promotions, the wall, the static interstitial, the footer and the dialog MREC.
    void closeAllAdsAndJisha();
    /// Neither no-ads nor review mode.
    bool shouldLoadFooter() const { return !isNoAdMode() && !_isSinsaMode; }
    bool shouldLoadRectan() const { return shouldLoadFooter(); }
    /// A banner is loaded and the ad-failure mode is off.
    bool isReadyFooter() const;
    /// The footer wish.
    bool isShownFooter() const { return _isShownFooter; }
    /// Wishes and shows the footer banner (refused in review, no-ads or ad-failure mode).
    void showFooter();
    /// Drops the footer wish and hides the banner.
    void closeFooter();
    /// An MREC is loaded and the ad-failure mode is off.
    bool isReadyRectan() const;
    /// The dialog MREC wish.
    bool isShownRectan() const { return _isShownMRec; }
    /// Wishes and shows the MREC centred on the placeholder (the last place without one).
    void showRectan(rt::DisplayObject* targetObj = nullptr);
    /// Drops the dialog MREC wish (the static interstitial's MREC comes back when wished).
    void closeRectan();
    /// Same as `isReadyRectan`: the precondition of every static interstitial.
    bool isReadyInterAdRectan() const { return isReadyRectan(); }
    /// Wishes and shows the MREC for the static interstitial.
    void showInterAdRectan(rt::DisplayObject* targetObj = nullptr);
    /// Drops the static interstitial's MREC wish.
    void closeInterAdRectan();

    // ---- interstitial conditions and counters ----
    /// Whole seconds since the interstitial conditions were last reset.
    int getLastInterSec() const;
    /// Scene changes counted since then.
    int getLastInterChangeCnt() const { return sceneChangeCount; }
    /// Counts one scene change.
    void addSceneChangeCnt() { ++sceneChangeCount; }
    /// Scene-change count 0, last interstitial = now, idle count 0.
    void resetInterAdCondition();
    /// "System.ISCount", 0 when absent.
    int getInterstitialViewsCount() const;
    /// Stores 0 under "System.ISCount" without flushing.
    void resetInterstitialViewsCount();
    /// "System.RVCount", 0 when absent.
    int getRewardedAdViewsCount() const;
    /// Stores 0 under "System.RVCount" without flushing.
    void resetRewardedAdViewsCount();

    // ---- video flows ----
    /// Plays an interstitial video; nothing loaded (or ad-failure mode): "failed" at once.
    void playInterstitial(const std::string& eventName, VideoCallback videoFinishedCallback,
                          const std::string& interAdType = "Any");
    /// Plays a rewarded video, waiting up to 30 s behind the loading overlay when none is loaded.
    /// A request made while another is open ends "failed" at once and leaves the open one alone.
    void playRewardedAd(const std::string& eventName, VideoCallback videoFinishedCallback);
    /// An interstitial video is loaded; asking starts a load when none is.
    bool isReadyInterstitial() const;
    /// A rewarded video is loaded; asking starts a load when none is.
    bool isReadyRewardedAd() const;
    /// A video of either kind is on screen or its result pending.
    bool isPlayingInterstitial() const;
    bool isPlayingRewardedAd() const { return isPlayingInterstitial(); }
    bool isPlayingVideoAd() const { return isPlayingInterstitial(); }
    /// Neither no-ads nor review mode.
    bool shouldLoadInterstitial() const { return shouldLoadFooter(); }
    /// Always true.
    bool shouldLoadRewardedAd() const { return true; }
    /// Whole seconds since the last counted interstitial video.
    int getLastInterVideoSec() const;
    /// Whole seconds since the last finished rewarded video.
    int getLastRewardVideoSec() const;
    /// Observers of every load attempt of that kind.
    void setInterstitialLoadCallback(std::function<void(bool)> callback);
    void setRewardedAdLoadCallback(std::function<void(bool)> callback);
    /// Replaces the loading overlay (attached to the application root).
    void setVideoLoading(std::shared_ptr<BaseVideoLoading> videoLoading);
    /// Pre-video steps: closes the full-screen screens and pauses the application.
    void willPlayInterstitialCallback();
    void willPlayRewardedAdCallback();
    /// Ends an interstitial request: counts, resumes, reports and calls the requester.
    void finishedInterstitialCallback(const std::string& result);
    /// Ends a rewarded request likewise.
    void finishedRewardedAdCallback(const std::string& result);
    /// Logs a tap on a video ad.
    void tapVideoAdCallback();

    // ---- static interstitial gates ----
    /// Creates the static interstitial screen and keeps the application's two callbacks.
    void useInterAdMC(InterCallback interAdStartCallback = {}, InterCallback interAdEndCallback = {});
    /// Allow or forbid the static interstitial.
    void enableInterAdMC() { isEnableInterAd = true; }
    void disableInterAdMC() { isEnableInterAd = false; }
    /// The screen exists and is shown.
    bool isShownInterAdMC() const;
    /// Shows the static interstitial; false when forbidden, absent or in review or no-ads mode.
    bool showInterAdMC(const std::string& interAdType = "Any");
    /// Closes the static interstitial when shown.
    void closeInterAdMC();
    /// Does nothing (the static interstitial's close report).
    void interAdClosedCallback() {}
    /// Raises the static interstitial to the top of the root's children.
    void keepTopInterAdMC();
    /// Switches the idle interstitial; `sec` other than -1 sets its limit to sec x fps frames.
    void setHouchiOn(bool on, int sec = -1);
    /// The idle switch as set.
    bool getHouchiOn() const;
    /// Switches the resume interstitial.
    void setChudanFukkiOn(bool on);
    /// The resume switch.
    bool getChudanFukkiOn() const;
    /// Remembers (video, kind) and tells the application's start callback.
    void callInterAdStartCallback(bool isVideoAd, const std::string& interAdType);
    /// Tells the end callback the remembered values, then forgets the kind.
    void callInterAdEndCallback();
    /// The static interstitial screen (nullptr before `useInterAdMC`).
    InterAdMC* interAdScreen() const { return interAdMC.get(); }

    // ---- in-house promotions ----
    /// Enables the full-screen promotion with this background opacity.
    void useJishaZengamen(double haikeiAlpha = 0.6);
    /// The full-screen screen exists and is started.
    bool isShownJishaZengamen() const;
    /// Shows the full-screen promotion when enabled and counts it in `zengamenCnt`.
    void showJishaZengamen();
    /// Closes and drops the full-screen screen.
    void closeJishaZengamen();
    /// Enables the in-house app wall, built from its background, close button and title pictures.
    void useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeButton,
                      std::shared_ptr<rt::BitmapData> title);
    /// The wall screen exists and is started.
    bool isShownJishaWall() const;
    /// Shows the in-house app wall when enabled.
    void showJishaWall();
    /// Closes and drops the wall screen.
    void closeJishaWall();

    /// Full-screen promotions shown since the start or the last `reset`.
    int zengamenCnt = 0;
    /// The video-loading overlay.
    std::shared_ptr<BaseVideoLoading> videoLoadingPop;
    /// The mediation adapter.
    AppLovinMax& maxAd() { return *maxAd_; }

    // ---- superseded aliases ----
    /// @deprecated 2021/11/11: use `setHouchiOn`; does nothing.
    void setHouchiDispSec(int sec) { (void)sec; }
    /// @deprecated 2021/11/11: use `closeAllAdsAndJisha`.
    void _adStopAll();
    /// @deprecated 2021/11/11: use `unHideAllAds`.
    void _adActiveAll();
    /// @deprecated 2021/11/11: use `hideAllAds` or `closeAllAdsAndJisha`.
    void _adChudanAll();
    /// @deprecated 2021/11/11: no replacement; only logs.
    void _adReloadAll();
    /// @deprecated 2023/11/04: use `isShownJishaZengamen`.
    bool _is_disp_jishaZengamen() const { return isShownJishaZengamen(); }
    /// @deprecated 2023/11/04: use `showJishaZengamen`.
    void _start_jishaZengamen() { showJishaZengamen(); }
    /// @deprecated 2023/11/04: use `closeJishaZengamen`.
    void _stop_jishaZengamen() { closeJishaZengamen(); }
    /// @deprecated 2023/11/04: use `isShownJishaWall`.
    bool _is_disp_jishaWall() const { return isShownJishaWall(); }
    /// @deprecated 2023/11/04: use `showJishaWall`.
    void _start_jishaWall() { showJishaWall(); }
    /// @deprecated 2023/11/04: use `closeJishaWall`.
    void _stop_jishaWall() { closeJishaWall(); }
    /// @deprecated 2023/11/04: use `isShownInterAdMC`.
    bool _is_disp_interAdMC() const { return isShownInterAdMC(); }
    /// @deprecated 2023/11/04: use `showInterAdMC`.
    bool _start_interAdMC(const std::string& interAdType = "Any") { return showInterAdMC(interAdType); }
    /// @deprecated 2023/11/04: use `closeInterAdMC`.
    void _stop_interAdMC() { closeInterAdMC(); }

private:
    void startSinsaCheck();
    void countUp(const char* key);
    void postVideo();
    void preVideo();
    void endWait();
    void waitStep();
    void waitTimeout();
    void callBack(const std::string& result);
    bool refuseOverlap(const VideoCallback& callback);
    void createZengamen();
    rt::Point placeOf(rt::DisplayObject* targetObj, double& width) const;

    std::string lang;
    bool _isSinsaMode = false;
    bool _isVideoAdSkipMode = false;
    bool _isAdFailureMode = false;
    std::shared_ptr<ApiHelper> sinsaApi;
    std::optional<std::string> eventName;
    VideoCallback videoFinishedCallback;
    bool requestOpen_ = false;  // from a play request until its callback was called
    std::optional<std::string> idfa_;
    int64_t lastCMTime;
    int sceneChangeCount = 0;
    bool isShownInterAdMRec = false;
    rt::Point interAdMRecCenterPoint;
    double interAdMRecWidth = 0;
    bool _isShownFooter = false;
    bool _isShownMRec = false;
    rt::Point mrecCenterPoint;
    double mrecWidth = 0;
    std::unique_ptr<AppLovinMax> maxAd_;
    int64_t lastInterVideoAdTime;
    int64_t lastRewardedVideoAdTime;
    std::shared_ptr<rt::DisplayObject> waitFrameSource_;
    rt::Timers::Id loadingTimeoutTimer = 0;

    std::shared_ptr<Zengamen> jishaZengamen;
    bool isUseJishaZengamen = false;
    double jishaZengamenHaikeiAlpha = 0;
    std::shared_ptr<Appjisha> jishaWall;
    bool isUseJishaWall = false;
    std::shared_ptr<rt::BitmapData> jishaWallHaikei, jishaWallCloseButton, jishaWallTitle;
    std::shared_ptr<InterAdMC> interAdMC;
    bool isEnableInterAd = true;
    std::optional<std::string> interAdType_;
    bool interAdIsVideo = false;
    InterCallback interAdStartCallback, interAdEndCallback;
    rt::Lifetime life_;
};

}  // namespace city
