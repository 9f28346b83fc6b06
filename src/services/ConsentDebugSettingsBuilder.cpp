/*
 * Fills one shared settings record in place, so calls can be chained and a record already handed
 * out by build changes with later calls.
 */
#include "services/ConsentDebugSettingsBuilder.h"

#include "services/DebugGeography.h"

namespace city {

ConsentDebugSettingsBuilder& ConsentDebugSettingsBuilder::addTestDeviceHashedId(const std::string& id) {
    settings_->testDeviceHashedIds_.push_back(id);
    return *this;
}

// The last recognised text wins: "eea" and then "not_eea" leaves 2.
ConsentDebugSettingsBuilder& ConsentDebugSettingsBuilder::setDebugGeography(const std::string& geography) {
    if (geography == DebugGeography::DEBUG_GEOGRAPHY_DISABLED) settings_->debugGeography_ = 0;
    if (geography == DebugGeography::DEBUG_GEOGRAPHY_EEA) settings_->debugGeography_ = 1;
    if (geography == DebugGeography::DEBUG_GEOGRAPHY_NOT_EEA) settings_->debugGeography_ = 2;
    return *this;
}

}  // namespace city
