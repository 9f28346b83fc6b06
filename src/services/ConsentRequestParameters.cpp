/*
 * Turns the settings of a consent update into JSON, where a missing key, not null, marks an unset
 * value.
 */
#include "services/ConsentRequestParameters.h"

#include <nlohmann/json.hpp>

namespace city {

nlohmann::json ConsentRequestParameters::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["tagForUnderAgeOfConsent"] = tagForUnderAgeOfConsent_;
    // An id set to "" is still written.
    if (adMobAppId_) j["adMobAppId"] = *adMobAppId_;
    if (debugSettings_) j["consentDebugSettings"] = debugSettings_->toJson();
    return j;
}

std::string ConsentRequestParameters::toJsonText() const {
    return toJson().dump();
}

}  // namespace city
