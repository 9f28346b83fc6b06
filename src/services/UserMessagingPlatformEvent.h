#pragma once

namespace city {

/// Event texts of the consent platform shared by its forms.
class UserMessagingPlatformEvent {
public:
    static constexpr const char* CONSENT_FORM_DISMISSED = "consent_form_dismissed";
};

}  // namespace city
