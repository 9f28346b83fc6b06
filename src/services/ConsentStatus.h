#pragma once
#include <string>

namespace city {

/// Consent statuses as the shared texts.
class ConsentStatus {
public:
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* NOT_REQUIRED = "not_required";
    static constexpr const char* REQUIRED = "required";
    static constexpr const char* OBTAINED = "obtained";
    /// The native integer as a text; 1 and 2 swap meaning on Android. Others warn and give "unknown".
    static std::string convert(int value);
};

}  // namespace city
