#pragma once
#include <string>

#include "services/ConsentRequestParameters.h"

namespace city {

/// The consent information of the platform: one instance that forwards every question to the
/// wrapper (`UMP::service()`), keeping nothing itself.
class ConsentInformation {
public:
    /// The single instance, made on first request.
    static ConsentInformation& getInstance();
    /// Forgets the single instance.
    static void dispose();

    /// The consent status text.
    std::string getConsentStatus();
    /// The privacy-options requirement text.
    std::string getPrivacyOptionsRequirementStatus();
    /// Starts an update with `params` (sent as JSON text); its end comes as a `ConsentInformationEvent`.
    void requestConsentInfoUpdate(const ConsentRequestParameters& params);
    /// Forgets the stored consent.
    void reset();
    /// Whether ads may be requested.
    bool canRequestAds();
    /// Whether a consent form is available.
    bool isConsentFormAvailable();
};

}  // namespace city
