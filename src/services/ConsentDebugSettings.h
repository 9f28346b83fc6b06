#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace city {

class ConsentDebugSettingsBuilder;

/// Debug settings of a consent update: a forced geography and test devices. Set only by its builder.
class ConsentDebugSettings {
public:
    /// The geography (0 disabled, 1 EEA, 2 not EEA), -1 while not set.
    int debugGeography() const { return debugGeography_; }
    /// The hashed test-device ids, in order added.
    const std::vector<std::string>& testDeviceHashedIds() const { return testDeviceHashedIds_; }
    /// The JSON form: "debugGeography" when set, "testDeviceHashedIds" when not empty.
    nlohmann::json toJson() const;

private:
    friend class ConsentDebugSettingsBuilder;
    int debugGeography_ = -1;
    std::vector<std::string> testDeviceHashedIds_;
};

}  // namespace city
