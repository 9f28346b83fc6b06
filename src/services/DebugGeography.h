#pragma once
#include <string>

namespace city {

/// Debug geographies of the consent platform, as the shared texts.
class DebugGeography {
public:
    static constexpr const char* DEBUG_GEOGRAPHY_DISABLED = "disabled";
    static constexpr const char* DEBUG_GEOGRAPHY_EEA = "eea";
    static constexpr const char* DEBUG_GEOGRAPHY_NOT_EEA = "not_eea";
    /// The native integer as a text; others warn and give their decimal text.
    static std::string convert(int value);
};

}  // namespace city
