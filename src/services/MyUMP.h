#pragma once
#include "app/SystemBaseClass.h"

namespace city {

/// Consent: whether consent was obtained (or is not required) and whether ads may be requested.
/// Without a consent form to show, consent is not required and ads may be requested.
class MyUMP : public SystemBaseClass {
public:
    MyUMP();
    /// False while the status is unknown or required; true when obtained or not required.
    bool isConsentObtained() const { return consentObtained_; }
    /// The consent service's answer whether ads may be requested.
    bool canRequestAds() const { return canRequestAds_; }

private:
    bool consentObtained_ = true;
    bool canRequestAds_ = true;
};

}  // namespace city
