#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/Event.h"
#include "services/ConsentForm.h"
#include "services/FormError.h"

namespace city {

/// The end of a consent-form load: a form on success, an error on failure.
class ConsentFormLoadEvent : public rt::Event {
public:
    static constexpr const char* CONSENT_FORM_LOAD_SUCCESS = "consent_form_load_success";
    static constexpr const char* CONSENT_FORM_LOAD_FAILURE = "consent_form_load_failure";
    /// An event of `type` with its form or error.
    ConsentFormLoadEvent(std::string type, std::shared_ptr<ConsentForm> form, std::optional<FormError> error)
        : rt::Event(std::move(type)), consentForm(std::move(form)), error(std::move(error)) {}
    /// A load failure made by the wrapper: code -1, empty code text, `message`.
    static ConsentFormLoadEvent createErrorEvent(const std::string& message) {
        return ConsentFormLoadEvent(CONSENT_FORM_LOAD_FAILURE, nullptr, FormError(-1, "", message));
    }
    /// The loaded form (success only).
    std::shared_ptr<ConsentForm> consentForm;
    /// The failure's error.
    std::optional<FormError> error;
};

}  // namespace city
