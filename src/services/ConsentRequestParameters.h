#pragma once
#include <memory>
#include <optional>
#include <string>

#include "services/ConsentDebugSettings.h"

namespace city {

class ConsentRequestParametersBuilder;

/// Parameters of a consent-information update. Set only by its builder.
class ConsentRequestParameters {
public:
    /// The under-age tag (false by default).
    bool tagForUnderAgeOfConsent() const { return tagForUnderAgeOfConsent_; }
    /// The AdMob application id, when set.
    const std::optional<std::string>& adMobAppId() const { return adMobAppId_; }
    /// The debug settings, when set.
    const std::shared_ptr<ConsentDebugSettings>& consentDebugSettings() const { return debugSettings_; }
    /// The JSON form: always "tagForUnderAgeOfConsent"; "adMobAppId" and "consentDebugSettings" when set.
    nlohmann::json toJson() const;
    /// `toJson` as text.
    std::string toJsonText() const;

private:
    friend class ConsentRequestParametersBuilder;
    bool tagForUnderAgeOfConsent_ = false;
    std::optional<std::string> adMobAppId_;
    std::shared_ptr<ConsentDebugSettings> debugSettings_;
};

}  // namespace city
