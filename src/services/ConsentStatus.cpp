/*
 * Maps the consent platform's integer status to a shared text, using the numbering of the host.
 */
#include "services/ConsentStatus.h"

#include "frameloft/utility/Device.h"
#include "services/ump/Log.h"

namespace city {

std::string ConsentStatus::convert(int value) {
    const bool android = Device::isAndroid();
    switch (value) {
        case 0:
            return UNKNOWN;
        case 1:
            // Value 1 gives "not_required" on Android and "required" on any other host; value 2
            // gives the reverse.
            return android ? NOT_REQUIRED : REQUIRED;
        case 2:
            return android ? REQUIRED : NOT_REQUIRED;
        case 3:
            return OBTAINED;
        default:
            ump::Log::w("ConsentStatus.convert() @ Unsupported value => " + std::to_string(value));
            return UNKNOWN;
    }
}

}  // namespace city
