#pragma once
#include <optional>
#include <string>

#include "runtime/Event.h"
#include "services/FormError.h"

namespace city {

/// A consent form was closed; with an error when it could not be shown.
class ConsentFormEvent : public rt::Event {
public:
    static constexpr const char* CONSENT_FORM_DISMISSED = "consent_form_dismissed";
    /// A dismissal, with the error of a form that could not be shown.
    explicit ConsentFormEvent(std::optional<FormError> error = std::nullopt)
        : rt::Event(CONSENT_FORM_DISMISSED), error(std::move(error)) {}
    /// A dismissal made by the wrapper: code -1, empty code text, `message`.
    static ConsentFormEvent createErrorEvent(const std::string& message) {
        return ConsentFormEvent(FormError(-1, "", message));
    }
    /// The error; none after a normal close.
    std::optional<FormError> error;
};

}  // namespace city
