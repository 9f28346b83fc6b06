#pragma once
#include <memory>
#include <string>

#include "services/ConsentDebugSettings.h"

namespace city {

/// Builds one `ConsentDebugSettings`; `build` answers that same record every time.
class ConsentDebugSettingsBuilder {
public:
    ConsentDebugSettingsBuilder() : settings_(std::make_shared<ConsentDebugSettings>()) {}
    /// Appends a hashed test-device id (duplicates kept).
    ConsentDebugSettingsBuilder& addTestDeviceHashedId(const std::string& id);
    /// "disabled", "eea" or "not_eea"; any other text leaves the geography unchanged.
    ConsentDebugSettingsBuilder& setDebugGeography(const std::string& geography);
    /// The builder's record.
    std::shared_ptr<ConsentDebugSettings> build() const { return settings_; }

private:
    std::shared_ptr<ConsentDebugSettings> settings_;
};

}  // namespace city
