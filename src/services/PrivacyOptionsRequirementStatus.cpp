/*
 * Translates the privacy-options requirement reported by the native side, as a name or a number,
 * into the lower-case texts that the rest of the program compares.
 */
#include "services/PrivacyOptionsRequirementStatus.h"

#include "services/ump/Log.h"

namespace city {

std::string PrivacyOptionsRequirementStatus::convert(const rt::ExtensionValue& value) {
    using T = rt::ExtensionValue::Type;
    // Names must match exactly, including case. An unmatched name leaves this branch and reaches
    // the warning below, as does an integer outside 0 to 2: Int 2 gives "required", Int 3 gives
    // "unknown".
    if (value.type() == T::Text) {
        const std::string t = value.asText();
        if (t == "UNKNOWN") return UNKNOWN;
        if (t == "NOT_REQUIRED") return NOT_REQUIRED;
        if (t == "REQUIRED") return REQUIRED;
    } else if (value.type() == T::Int) {
        switch (value.asInt()) {
            case 0:
                return UNKNOWN;
            case 1:
                return NOT_REQUIRED;
            case 2:
                return REQUIRED;
            default:
                break;
        }
    }
    ump::Log::w("PrivacyOptionsRequirementStatus.convert() @ Unsupported value => " + value.asText());
    return UNKNOWN;
}

}  // namespace city
