#pragma once
#include <string>

namespace city {

/// Error codes of the consent form (and of Android updates), as the shared texts.
class FormErrorCode {
public:
    static constexpr const char* INTERNAL_ERROR = "internal_error";
    static constexpr const char* INTERNET_ERROR = "internet_error";
    static constexpr const char* INVALID_OPERATION = "invalid_operation";
    static constexpr const char* TIMEOUT = "timeout";
    static constexpr const char* ALREADY_USED = "already_used";
    static constexpr const char* UNAVAILABLE = "unavailable";
    static constexpr const char* INVALID_VIEW_CONTROLLER = "invalid_view_controller";
    /// The native integer as a text by the host's table (Android 1-4, iOS 5-9); others warn and
    /// give their decimal text.
    static std::string convert(int value);
};

}  // namespace city
