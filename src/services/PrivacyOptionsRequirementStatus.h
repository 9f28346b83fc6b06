#pragma once
#include <string>

#include "runtime/ExtensionValue.h"

namespace city {

/// Whether the privacy-options form is required, as the shared texts.
class PrivacyOptionsRequirementStatus {
public:
    static constexpr const char* UNKNOWN = "unknown";
    static constexpr const char* NOT_REQUIRED = "not_required";
    static constexpr const char* REQUIRED = "required";
    /// The native name text or integer as a text; anything else warns and gives "unknown".
    static std::string convert(const rt::ExtensionValue& value);
};

}  // namespace city
