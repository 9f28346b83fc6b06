/*
 * Passes consent queries and commands from the game to the platform wrapper through one shared,
 * lazily made object. Answers come straight back from the wrapper, while an update request goes
 * out as JSON text.
 */
#include "services/ConsentInformation.h"

#include <memory>

#include "services/UMP.h"

namespace city {

namespace {
std::unique_ptr<ConsentInformation>& slot() {
    static std::unique_ptr<ConsentInformation> s;
    return s;
}
}  // namespace

ConsentInformation& ConsentInformation::getInstance() {
    // The test runs on every call, so a call after `dispose` makes a fresh instance. References
    // taken before `dispose` are dangling by then.
    if (!slot()) slot() = std::make_unique<ConsentInformation>();
    return *slot();
}
void ConsentInformation::dispose() {
    slot().reset();
}

std::string ConsentInformation::getConsentStatus() {
    return UMP::service()._getConsentStatus();
}
std::string ConsentInformation::getPrivacyOptionsRequirementStatus() {
    return UMP::service()._getPrivacyOptionsRequirementStatus();
}
void ConsentInformation::requestConsentInfoUpdate(const ConsentRequestParameters& params) {
    UMP::service()._requestConsentInfoUpdate(params.toJsonText());
}
void ConsentInformation::reset() {
    UMP::service()._reset();
}
bool ConsentInformation::canRequestAds() {
    return UMP::service()._canRequestAds();
}
bool ConsentInformation::isConsentFormAvailable() {
    return UMP::service()._isConsentFormAvailable();
}

}  // namespace city
