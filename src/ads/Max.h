#pragma once
#include <memory>
#include <string>

#include <vector>
#include "ads/MaxAdViewPosition.h"

#include "runtime/EventDispatcher.h"
#include "runtime/ExtensionValue.h"

namespace rt {
class ExtensionContext;
class Stage;
class StatusEvent;
}  // namespace rt

namespace city {

class MaxStub;

/// The only door to the mediation extension: every operation is one synchronous call of the native
/// context under "jp.quillmarsh.Max." + the operation's name, and every status notification becomes a
/// `MaxEvent` dispatched to the listeners of its type. On a host that is neither iOS nor Android the
/// operations go to the desktop simulation `MaxStub`, which answers in the same message format.
/// Without a context (and before `setup`) operations do nothing and queries answer false.
class Max : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "jp.quillmarsh.Max";
    static constexpr const char* CLASS_NAME = "Max";

    /// The single wrapper, created (not set up) on the first request.
    static std::shared_ptr<Max> service();
    /// True when the manufacturer string contains "iOS", "Android" or "Windows" (or the OS string "Windows").
    static bool isSupported();
    /// The version number in the extension's packaged descriptor, or "ERROR" (logged).
    static std::string extensionVersion();

    ~Max() override;

    /// Chooses the native context (iOS, Android) or the simulation (any other host); a second call
    /// changes nothing. False (and `setupError()` set) when the native context cannot be created;
    /// a later call tries again.
    bool setup(rt::Stage& stage, double stubRVDelaySec = 5, double stubAdScale = 2);
    /// Why the last `setup` failed ("" after a success).
    const std::string& setupError() const { return setupError_; }
    /// Releases the simulation and the context and clears the single instance.
    void dispose();
    /// True once `setup` has chosen the simulation.
    bool isUseStub() const { return isUseStub_; }
    /// The simulation, or nullptr (tests and the developer's tools).
    MaxStub* stub() const { return stub_.get(); }

    /// Starts the SDK; "didInitializeSdk" follows.
    void initializeSdk(bool enableVerboseLogging = false);
    /// True once the SDK has started.
    bool isInitializedSdk();
    /// Passes the consent flag to the SDK.
    void setHasUserConsent(bool hasUserConsent);
    /// Passes the age-restriction flag to the SDK.
    void setIsAgeRestrictedUser(bool isAgeRestrictedUser);
    /// Passes the do-not-sell flag to the SDK.
    void setDoNotSell(bool doNotSell);
    /// Configures the SDK's consent flow.
    void setConsentFlowSettings(bool showFlow, const std::string& privacyPolicyUrl,
                                const std::string& termsOfServiceUrl = "");
    /// Makes the SDK treat the user as in the GDPR region (debugging).
    void setDebugUserGeographyGDPR();
    /// The SDK's mute state.
    bool isMuted();
    /// Mutes or unmutes the SDK's ads.
    void setMute(bool enable);
    /// Opens the SDK's mediation debugger.
    void showMediationDebugger();
    /// Switches the SDK's creative debugger.
    void setCreativeDebuggerEnabled(bool enable);
    /// Prepares the interstitial of the unit.
    void initInterstitialAd(const std::string& adUnitID);
    /// A loaded interstitial can be shown now.
    bool isReadyInterstitialAd();
    /// Loads the interstitial; "didLoad" or "didFailToLoad" follows.
    void loadInterstitialAd();
    /// Shows the interstitial full screen.
    bool showInterstitialAd();
    /// Prepares the rewarded ad of the unit.
    void initRewardedAd(const std::string& adUnitID);
    /// A loaded rewarded ad can be shown now.
    bool isReadyRewardedAd();
    /// Loads the rewarded ad; "didLoad" or "didFailToLoad" follows.
    void loadRewardedAd();
    /// Shows the rewarded ad full screen.
    bool showRewardedAd();
    /// Creates the banner at the position.
    void createBanner(const std::string& adUnitId, const MaxAdViewPosition& bannerPosition);
    /// Makes the banner visible.
    void showBanner(const std::string& adUnitId);
    /// Makes the banner invisible.
    void hideBanner(const std::string& adUnitId);
    /// Releases the banner.
    void destroyBanner(const std::string& adUnitId);
    /// Creates the rectangle ad view.
    void createMRec(const std::string& adUnitId);
    /// Sizes the rectangle ad to pctWidth of the screen width, centred on (centerX, centerY) in pixels.
    void updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY);
    /// Shows the rectangle ad.
    void showMRec(const std::string& adUnitId);
    /// Hides the rectangle ad.
    void hideMRec(const std::string& adUnitId);
    /// Releases the rectangle ad.
    void destroyMRec(const std::string& adUnitId);

    /// Turns one status notification into a `MaxEvent` and dispatches it (ignored without a code).
    void onStatus(const std::string& code, const std::string& level);

private:
    Max();
    static void log(const std::string& text);
    /// Calls "jp.quillmarsh.Max." + name on the context; false without a context or an answer.
    bool callBool(const char* name, const std::vector<rt::ExtensionValue>& args = {});
    void callVoid(const char* name, const std::vector<rt::ExtensionValue>& args = {});

    static std::shared_ptr<Max>& instance();
    std::shared_ptr<rt::ExtensionContext> context_;
    std::shared_ptr<MaxStub> stub_;
    rt::EventDispatcher::ListenerId contextSub_ = 0, stubSub_ = 0;
    bool isUseStub_ = false;
    std::string setupError_;
};

}  // namespace city
