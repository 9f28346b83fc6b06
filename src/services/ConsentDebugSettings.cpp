/*
 * Turns debug settings into JSON, omitting unset values: nothing set gives {}, while geography 0
 * is still written.
 */
#include "services/ConsentDebugSettings.h"

#include <nlohmann/json.hpp>

namespace city {

nlohmann::json ConsentDebugSettings::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    if (debugGeography_ != -1) j["debugGeography"] = debugGeography_;
    if (!testDeviceHashedIds_.empty()) j["testDeviceHashedIds"] = testDeviceHashedIds_;
    return j;
}

}  // namespace city
