#pragma once
#include <memory>
#include <string>

#include "services/ConsentRequestParameters.h"

namespace city {

/// Builds one `ConsentRequestParameters`; `build` answers that same record every time.
class ConsentRequestParametersBuilder {
public:
    ConsentRequestParametersBuilder() : params_(std::make_shared<ConsentRequestParameters>()) {}
    /// Sets the AdMob application id.
    ConsentRequestParametersBuilder& setAdMobAppId(const std::string& id) {
        params_->adMobAppId_ = id;
        return *this;
    }
    /// Sets the debug settings.
    ConsentRequestParametersBuilder& setConsentDebugSettings(std::shared_ptr<ConsentDebugSettings> s) {
        params_->debugSettings_ = std::move(s);
        return *this;
    }
    /// Sets the under-age tag.
    ConsentRequestParametersBuilder& setTagForUnderAgeOfConsent(bool tag) {
        params_->tagForUnderAgeOfConsent_ = tag;
        return *this;
    }
    /// The builder's record.
    std::shared_ptr<ConsentRequestParameters> build() const { return params_; }

private:
    std::shared_ptr<ConsentRequestParameters> params_;
};

}  // namespace city
