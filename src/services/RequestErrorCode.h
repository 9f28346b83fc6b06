#pragma once
#include <string>

namespace city {

/// Error codes of a failed consent-information update on iOS, as the shared texts.
class RequestErrorCode {
public:
    static constexpr const char* INTERNAL = "internal";
    static constexpr const char* INVALID_APP_ID = "invalid_app_id";
    static constexpr const char* NETWORK = "network";
    static constexpr const char* MISCONFIGURATION = "misconfiguration";
    /// The native integer as a text; others warn and give their decimal text.
    static std::string convert(int value);
};

}  // namespace city
