#pragma once
#include <optional>

#include "runtime/Event.h"
#include "services/FormError.h"

namespace city {

/// The end of a consent-information update: success, or failure with its error.
class ConsentInformationEvent : public rt::Event {
public:
    static constexpr const char* CONSENT_INFO_UPDATE_SUCCESS = "consent_info_update_success";
    static constexpr const char* CONSENT_INFO_UPDATE_FAILURE = "consent_info_update_failure";
    /// An event of `type`, with the error of a failure.
    explicit ConsentInformationEvent(std::string type, std::optional<FormError> error = std::nullopt)
        : rt::Event(std::move(type)), error(std::move(error)) {}
    /// The failure's error; none on success.
    std::optional<FormError> error;
};

}  // namespace city
