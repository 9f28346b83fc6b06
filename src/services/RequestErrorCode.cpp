/*
 * Maps the native numbers of a failed consent update to shared texts; MyUMP compares the network
 * text to decide on a retry.
 */
#include "services/RequestErrorCode.h"

#include "services/ump/Log.h"

namespace city {

std::string RequestErrorCode::convert(int value) {
    switch (value) {
        case 1:
            return INTERNAL;
        case 2:
            return INVALID_APP_ID;
        case 3:
            return NETWORK;
        case 4:
            return MISCONFIGURATION;
        default:
            ump::Log::w("RequestErrorCode.convert() @ Unsupported value => " + std::to_string(value));
            // The number itself is returned, so an unlisted code stays recognisable in error logs.
            return std::to_string(value);
    }
}

}  // namespace city
