#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/Lifetime.h"

namespace city {

/// The ad facade: readiness, the show and hide rules, review and no-ads modes, the idle and resume
/// interstitial switches and the interstitial counters. Scenes and dialogs only ask it whether ads
/// are ready or shown and ask it to show, hide or close them. No ad is requested before `setup`.
/// While no mediation adapter has loaded an ad, nothing is ready: interstitial requests answer
/// "failed" and the static interstitial is not shown.
class AdManager : public SystemBaseClass {
public:
    /// Receives one video result ("finished", "canceled", "failed" or "timeout").
    using VideoCallback = std::function<void(const std::string& result)>;
    /// Told (whether the interstitial is a video, its kind) when any interstitial starts or ends.
    using InterCallback = std::function<void(bool isVideoAd, const std::string& kubun)>;

    /// Records now as the time of the last interstitial and of the last rewarded video.
    explicit AdManager(const std::string& lang = "ja");
    ~AdManager() override;

    /// Keeps the advertising identifier and the consent's answer; repeated calls are accepted.
    void setup(const std::string& idfa, bool canRequestAds);
    /// Enables the in-house full-screen promotion with the given background opacity.
    void useJishaZengamen(double haikeiAlpha = 0.6);
    /// Enables the in-house app wall, built from its background, close button and title pictures.
    void useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeButton,
                      std::shared_ptr<rt::BitmapData> title);
    /// Shows the in-house app wall when enabled (closing the interstitial and the promotion first).
    void showJishaWall();
    /// Enables the static interstitial and keeps its start and end callbacks.
    void useInterAdMC(InterCallback interAdStartCallback, InterCallback interAdEndCallback);
    /// Switches the idle interstitial; `sec` other than -1 sets the idle limit to sec x fps frames.
    void setHouchiOn(bool on, int sec = -1);
    /// Stores the switch of the resume interstitial.
    void setChudanFukkiOn(bool on) { chudanFukkiOn_ = on; }
    /// The switch of the resume interstitial.
    bool getChudanFukkiOn() const { return chudanFukkiOn_; }
    /// Whole seconds since the start or the last reset of the interstitial conditions.
    int getLastInterSec() const;
    /// Scene changes counted since then.
    int getLastInterChangeCnt() const { return sceneChangeCnt_; }
    /// Whole seconds since the start or the last finished rewarded video.
    int getLastRewardVideoSec() const;
    /// Counts one scene change.
    void addSceneChangeCnt() { ++sceneChangeCnt_; }
    /// Closes the promotions, the static interstitial and the banners.
    void closeAllAdsAndJisha();
    /// Hides the banners without forgetting which are wanted.
    void hideAllAds();
    /// Shows again what is wanted.
    void unHideAllAds();
    /// Passes the resume on.
    void onActivate() override;
    /// The promotion count back to 0 and the interstitial conditions reset.
    void reset();
    /// Scene-change count 0, last interstitial = now, idle count 0.
    void resetInterAdCondition();
    /// The store's review mode.
    bool isSinsaMode() const { return sinsaMode_; }
    /// The no-ads mode (main store "System.NoAds").
    bool isNoAdMode() const;
    /// True when the review mode is off.
    bool sinsaCheck() const { return !sinsaMode_; }
    /// A video interstitial is loaded.
    bool isReadyInterstitial() const { return false; }
    /// A video ad is playing.
    bool isPlayingInterstitial() const { return false; }
    /// The rectangle ad of the static interstitial is loaded.
    bool isReadyInterAdRectan() const { return false; }
    /// The static interstitial screen is up.
    bool isShownInterAdMC() const { return false; }
    /// Raises the static interstitial to the top of the application's display tree.
    void keepTopInterAdMC() {}
    /// Shows the static interstitial; false and nothing shown when it is missing or not allowed.
    bool showInterAdMC(const std::string& interAdType = "Any");
    /// Plays a video interstitial; not ready: "failed" at once.
    void playInterstitial(const std::string& eventName, VideoCallback videoFinishedCallback,
                          const std::string& interAdType = "Any");
    /// Shows a rewarded video and calls back exactly once; with no video to show: "failed" at once.
    void playRewardedAd(const std::string& eventName, VideoCallback videoFinishedCallback);
    /// Calls the end callback with the kind of the interstitial that ended.
    void callInterAdEndCallback();
    /// The in-house full-screen promotion is up.
    bool isShownJishaZengamen() const { return false; }
    /// Shows the full-screen promotion when enabled and counts it in `zengamenCnt`.
    void showJishaZengamen();
    /// @deprecated: use `showJishaZengamen`.
    void _start_jishaZengamen() { showJishaZengamen(); }
    /// @deprecated: use `isShownInterAdMC`.
    bool _is_disp_interAdMC() const { return isShownInterAdMC(); }
    /// @deprecated: use `isShownJishaZengamen`.
    bool _is_disp_jishaZengamen() const { return isShownJishaZengamen(); }

    /// Full-screen promotions shown since the start or the last `reset`.
    int zengamenCnt = 0;

    /// Frames counted towards the idle interstitial (tests and diagnostics).
    int houchiCount() const { return houchiCnt_; }
    /// True once `setup` was called.
    bool isSetUp() const { return setUp_; }

private:
    void houchiStep();
    bool houchiWatching() const;

    std::string lang_;
    int64_t lastInterMs_;
    int64_t lastRewardMs_;
    int sceneChangeCnt_ = 0;
    bool chudanFukkiOn_ = false;
    bool sinsaMode_ = false;
    bool setUp_ = false;
    std::string idfa_;
    bool canRequestAds_ = false;
    bool zengamenEnabled_ = false;
    double zengamenAlpha_ = 0.6;
    bool wallEnabled_ = false;
    std::shared_ptr<rt::BitmapData> wallHaikei_, wallClose_, wallTitle_;
    bool interAdMcEnabled_ = false;
    InterCallback interAdStart_, interAdEnd_;
    std::string lastInterKind_ = "Any";
    bool houchiOn_ = false;
    int houchiCnt_ = 0;
    int houchiLimit_ = 0;
    std::shared_ptr<rt::DisplayObject> frameSource_;
    std::vector<rt::EventDispatcher::ListenerId> mainSubs_;
    rt::Lifetime life_;
};

}  // namespace city
