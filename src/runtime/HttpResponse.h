#pragma once
#include <string>

namespace rt {

/// How a request ended, handed to its completion callback.
struct HttpResponse {
    enum class Outcome {
        Completed,  ///< the server answered (any HTTP status)
        Timeout,    ///< the time-out ran out first
        IoError,    ///< connection, DNS, reset, read or write failure
        TlsError,   ///< handshake, certificate or host-name check failed
        Refused,    ///< not sent: malformed address, unsupported scheme, or plain http to a non-loopback host
    };

    /// How it ended.
    Outcome outcome = Outcome::IoError;
    /// HTTP status of the reply (0 when none arrived).
    int status = 0;
    /// The reply body as received.
    std::string body;
    /// Description of the failure (empty when completed).
    std::string error;
    /// The address that was requested.
    std::string url;

    /// True when the server answered.
    bool completed() const { return outcome == Outcome::Completed; }
};

}  // namespace rt
