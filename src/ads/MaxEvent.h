#pragma once
#include <string>

#include "runtime/Event.h"

namespace city {

/// A typed notification of the mediation extension; its type is the notification's code. The nine
/// texts are the values of the message keys of the same names (empty when absent).
class MaxEvent : public rt::Event {
public:
    // The event types, which are also the notification codes of the native side.
    static constexpr const char* DID_INITIALIZE_SDK = "didInitializeSdk";
    static constexpr const char* DID_LOAD = "didLoad";
    static constexpr const char* DID_FAIL_TO_LOAD = "didFailToLoad";
    static constexpr const char* DID_DISPLAY = "didDisplay";
    static constexpr const char* DID_CLICK = "didClick";
    static constexpr const char* DID_HIDE = "didHide";
    static constexpr const char* DID_FAIL_TO_DISPLAY = "didFailToDisplay";
    static constexpr const char* DID_REWARD_USER = "didRewardUser";
    static constexpr const char* DID_AD_EXPANDED = "didAdExpanded";
    static constexpr const char* DID_AD_COLLAPSED = "didAdCollapsed";
    static constexpr const char* DID_PAY_REVENUE = "didPayRevenue";
    /// The eleven types, in the order above.
    static constexpr const char* ALL_TYPES[] = {
        DID_INITIALIZE_SDK,  DID_LOAD,        DID_FAIL_TO_LOAD, DID_DISPLAY,      DID_CLICK,      DID_HIDE,
        DID_FAIL_TO_DISPLAY, DID_REWARD_USER, DID_AD_EXPANDED,  DID_AD_COLLAPSED, DID_PAY_REVENUE};

    /// An event of `type` with its nine texts (does not bubble).
    MaxEvent(std::string type, std::string adUnitID, std::string adNetworkName, std::string placement,
             std::string creativeId, std::string dspName, std::string adFormat, std::string revenue,
             std::string errorCode = "", std::string errorMessage = "");

    /// The unit id the notification concerns.
    const std::string& adUnitID() const { return adUnitID_; }
    /// The network that served the ad.
    const std::string& adNetworkName() const { return adNetworkName_; }
    /// The placement name.
    const std::string& placement() const { return placement_; }
    /// The creative id.
    const std::string& creativeId() const { return creativeId_; }
    /// The demand source name.
    const std::string& dspName() const { return dspName_; }
    /// The ad format.
    const std::string& adFormat() const { return adFormat_; }
    /// The revenue read as a real: empty text is 0, text that is not a number is NaN.
    double revenue() const;
    /// The revenue text as sent.
    const std::string& revenueText() const { return revenue_; }
    /// The error code of a failure.
    const std::string& errorCode() const { return errorCode_; }
    /// The error message of a failure.
    const std::string& errorMessage() const { return errorMessage_; }

    /// Parses a notification's level ("Key:value" items joined by commas) into an event of `code`.
    static MaxEvent fromStatus(const std::string& code, const std::string& level);

private:
    std::string adUnitID_, adNetworkName_, placement_, creativeId_, dspName_, adFormat_, revenue_, errorCode_,
        errorMessage_;
};

}  // namespace city
