#pragma once
#include <string>

namespace city {

/// Availability of the consent form, as the shared texts.
class FormStatus {
public:
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* AVAILABLE = "available";
    static constexpr const char* UNAVAILABLE = "unavailable";
    /// The native integer as a text; others warn and give their decimal text.
    static std::string convert(int value);
};

}  // namespace city
