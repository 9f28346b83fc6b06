#pragma once
#include <string>

namespace city {

/// An error of the consent platform: its integer code, the converted code text and the message.
/// Errors made by the wrapper itself carry code -1 and an empty code text.
class FormError {
public:
    /// An error value.
    FormError(int originalCode, std::string errorCode, std::string message)
        : originalCode_(originalCode), errorCode_(std::move(errorCode)), message_(std::move(message)) {}
    /// The platform's integer code (-1 for the wrapper's own errors).
    int getOriginalErrorCode() const { return originalCode_; }
    /// The code as one of the shared texts (empty for the wrapper's own errors).
    const std::string& getErrorCode() const { return errorCode_; }
    /// The message.
    const std::string& getMessage() const { return message_; }

private:
    int originalCode_;
    std::string errorCode_;
    std::string message_;
};

}  // namespace city
