#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/Lifetime.h"
#include "runtime/Timers.h"

namespace city {

class AdManager;
class ApiHelper;

/// The mediation adapter: fetches the four ad-unit ids, starts the ad SDK once it has the advertising
/// identifier, the ids and the consent, keeps one interstitial and one rewarded video loaded (retries
/// after 2, 4, 8, 16, 16... s), places the banner and the MREC and turns the SDK's notices into exactly
/// one video result per played video. Owned by the ad facade, which is its only user.
class AppLovinMax : public SystemBaseClass {
public:
    /// One notice of the mediation extension (its type text and its message fields).
    struct Notice {
        std::string type, adUnitID, adNetworkName, placement, creativeId, dspName, adFormat;
        double revenue = 0;
        std::string errorCode, errorMessage;
    };
    /// The calls the adapter makes of the mediation extension. The default link forwards them to the
    /// extension wrapper `Max`; tests install their own through `setExtensionFactory`.
    class Extension {
    public:
        virtual ~Extension() = default;
        /// Sets the wrapper up on the application's stage; `onNotice` receives every notice. Answers
        /// why it failed, or "" on success.
        virtual std::string setup(std::function<void(const Notice&)> onNotice) = 0;
        // The operations below forward to the wrapper's operations of the same names.
        virtual void setConsentFlowSettings(bool showFlow, const std::string& privacyPolicyUrl,
                                            const std::string& termsOfServiceUrl) = 0;
        virtual void setCreativeDebuggerEnabled(bool enable) = 0;
        virtual void initializeSdk(bool verbose) = 0;
        virtual void initInterstitialAd(const std::string& id) = 0;
        virtual bool isReadyInterstitialAd() = 0;
        virtual void loadInterstitialAd() = 0;
        virtual void showInterstitialAd() = 0;
        virtual void initRewardedAd(const std::string& id) = 0;
        virtual bool isReadyRewardedAd() = 0;
        virtual void loadRewardedAd() = 0;
        virtual void showRewardedAd() = 0;
        /// Creates the banner at the bottom centre.
        virtual void createBanner(const std::string& id) = 0;
        virtual void showBanner(const std::string& id) = 0;
        virtual void hideBanner(const std::string& id) = 0;
        virtual void destroyBanner(const std::string& id) = 0;
        virtual void createMRec(const std::string& id) = 0;
        virtual void updateMRecPosition(const std::string& id, double pctWidth, int centerX, int centerY) = 0;
        virtual void showMRec(const std::string& id) = 0;
        virtual void hideMRec(const std::string& id) = 0;
        virtual void destroyMRec(const std::string& id) = 0;
        virtual void showMediationDebugger() = 0;
        virtual bool isMuted() = 0;
        virtual void setMute(bool enable) = 0;
        /// Releases the native side (or its simulation).
        virtual void dispose() = 0;
    };
    using ExtensionFactory = std::function<std::unique_ptr<Extension>()>;
    /// Replaces how the SDK start obtains the extension (an empty factory restores the wrapper `Max`).
    static void setExtensionFactory(ExtensionFactory factory);
    /// Replaces the unit-id request by a call of `send` (tests); an empty function restores HTTP.
    static void setUnitIdSender(std::function<void(AppLovinMax&)> send);
    /// Decodes the ad-unit id reply "a=1&b=2" (URL-encoded, "+" a space) into `out`; false when an
    /// escape is malformed.
    static bool decodeVariables(const std::string& text, std::map<std::string, std::string>& out);

    /// The adapter's version, logged at construction.
    static constexpr const char* VERSION = "2.0.0.0";
    /// Seconds of rewarded playing after which the reward counts as earned.
    static constexpr int FORCE_REWARDED_SEC = 15;

    /// Logs the versions and asks the app server for the ad-unit ids.
    AppLovinMax(AdManager& adManager, bool enableDebug = false, IFLogger* logger = nullptr);
    ~AppLovinMax() override;

    /// Stores the identifier (nullopt: not known) and the consent, then tries the SDK start.
    void setup(std::optional<std::string> idfa, bool canRequestAds);
    /// Stores the identifier, then tries the SDK start.
    void setIDFA(std::optional<std::string> idfa);
    /// Stores the consent, then tries the SDK start.
    void setCanRequestAds(bool canRequestAds);
    /// Starts the SDK when started/starting, support, identifier, unit ids and consent allow it.
    void initSDK();
    /// Active again; restarts a suspended interstitial load, then a suspended rewarded load.
    void onActivate() override;
    /// Inactive.
    void onDeactivate() override;

    /// An interstitial video is loaded; when none is, starts a load.
    bool isReadyInterstitial();
    /// A rewarded video is loaded; when none is, starts a load.
    bool isReadyRewardedAd();
    /// Shows the loaded interstitial video; refused: "failed" to the facade at once.
    void playInterstitial();
    /// Shows the loaded rewarded video; refused: "failed" to the facade at once.
    void playRewardedAd();
    /// A video is on screen or its result is pending.
    bool isPlayingVideoAd() const { return _isPlayingVideoAd; }
    /// The last video has reported its result.
    bool isFinishedVideoAd() const { return _isFinishedVideoAd; }
    /// Observer of every interstitial load result.
    void interstitialLoadedCallback(std::function<void(bool)> cb) { _interstitialLoadedCallback = std::move(cb); }
    /// Observer of every rewarded load result.
    void rewardedAdLoadedCallback(std::function<void(bool)> cb) { _rewardLoadedCallback = std::move(cb); }

    /// The banner unit is available and its banner loaded.
    bool isReadyBanner() const;
    /// Shows the banner (warning "利用不可" when the unit is not available).
    void showBanner();
    /// Hides the banner.
    void hideBanner();
    /// The MREC unit is available and its MREC loaded.
    bool isReadyMRec() const;
    /// Records the place (width in stage units, centre in stage coordinates) and shows the MREC there.
    void showMRec(double width, int centerX, int centerY);
    /// Hides the MREC.
    void hideMRec();
    /// The wrapper is present, the SDK started and `adUnitId` known.
    bool checkReady(const std::optional<std::string>& adUnitId) const;
    /// Opens the mediation SDK's debugger screen.
    void showDebugger();
    /// Switches the SDK's creative debugger.
    void setCreativeDebuggerEnabled(bool enable);
    /// The SDK's mute state (false without the wrapper).
    bool isMuted() const;
    /// Sets the SDK's mute state.
    void setMute(bool enable);
    /// Releases the timers, the request and the wrapper.
    void dispose() override;

    /// The unit-id request's reply handler.
    void onUnitIdReply(const std::string& reply);
    /// One notice of the extension, routed by unit id.
    void onNotice(const Notice& n);

    /// The last MREC centre in screen pixels, and its width as a fraction of the screen width.
    int mrecX() const { return mrecCenterX; }
    int mrecY() const { return mrecCenterY; }
    double mrecPct() const { return pctMrecWidth; }
    /// The SDK has started.
    bool sdkInitialized() const { return isInitializedSDK; }

private:
    struct Loader;  // the state of keeping one video kind loaded
    void sendUnitIdRequest();
    void onSdkInitialized();
    void load(Loader& l);
    void loadResult(Loader& l, bool success);
    void retry(Loader& l);
    void retryTimerEnd(Loader& l);
    void forcedRewardCheck();
    void reportResult(const std::string& result);
    bool unitReady(Loader& l) const;
    void setupTimers();

    AdManager& adManager;
    std::unique_ptr<Extension> extension;
    bool _isPlayingVideoAd = false;
    bool _isFinishedVideoAd = false;
    bool isGiveReward = false;
    std::string playingVideoAdType;
    std::optional<std::string> idfa;
    bool canRequestAds = false;
    std::optional<std::string> adUnitIdIS, adUnitIdRV, adUnitIdBN, adUnitIdMR;
    bool isCompletedApi = false;
    bool isInitializedSDK = false, isInitializingSDK = false;
    std::unique_ptr<Loader> interLoader_, rewardLoader_;
    std::function<void(bool)> _interstitialLoadedCallback, _rewardLoadedCallback;
    rt::Timers::Id rewardCallbackDelayTimer = 0;
    int64_t rewardStartTime = -1;
    bool isLoadedBanner = false, isLoadedMRec = false;
    double pctMrecWidth = 1;
    int mrecCenterX = 0, mrecCenterY = 0;
    std::shared_ptr<ApiHelper> apiHelper;
    rt::Lifetime life_;
};

}  // namespace city
