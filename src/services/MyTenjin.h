#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/Lifetime.h"

namespace city {

class ApiHelper;

/// Attribution: asks the app server whether attribution is on ("/tenjin/get_tenjin_stat.php") and
/// starts the SDK once the switch is on and the consent answer is known, opting out a player who
/// did not consent before connecting. On iOS it also hands the launch counter over as the
/// postback conversion value.
class MyTenjin : public SystemBaseClass {
public:
    /// Logged at construction.
    static constexpr const char* VERSION = "1.5.0.1";

    /// Logs the versions, takes the supported flag and starts the server check.
    explicit MyTenjin(bool enableDebugLog = false);
    ~MyTenjin() override;

    /// On iOS, while "conversionValue" is below 63, hands it over and stores it plus 1 (unflushed).
    void updatePostbackConversionValue();
    /// Records the consent answer and runs `initialize`.
    void setOptInOut(bool optIn);
    /// Starts the SDK when the server said on and the consent answer is known.
    void initialize();
    /// Marks the service active; on Android also connects again.
    void onActivate() override;
    /// Disposes the HTTP client and the wrapper's context, then the base.
    void dispose() override;
    /// @deprecated (2021/10/21), use SysUtil.sendEvent(): sends an event once initialised.
    void sendEvent(const std::string& eventName);
    /// @deprecated (2021/10/21), use SysUtil.sendEvent(): sends an event with a value once initialised.
    void sendEventWithValue(const std::string& eventName, int value);
    /// Sends "__test_event" once initialised.
    void sendTestEvent();

    /// The consent answer last given.
    bool optIn() const { return isOptIn; }
    /// The SDK was set up.
    bool initialized() const { return isInitialized; }
    /// The app server switched attribution on.
    bool enabled() const { return isEnabled; }
    /// The app server has answered.
    bool serverChecked() const { return isCompletedServerCheck; }

    /// The SDK key: a build setting (POLKAMORE_TENJIN_SDK_KEY overrides the built-in value).
    static std::string sdkKey();

private:
    void apiSuccessHandler(const std::string& reply);
    void connect();

    bool isInitialized = false;
    bool isEnabled = false;
    bool isCompletedServerCheck = false;
    bool isOptInOutChecked = false;
    bool isOptIn = false;
    std::optional<int> pendingConversionValue_;
    std::unique_ptr<ApiHelper> apiHelper;
    rt::Lifetime life_;
};

}  // namespace city
