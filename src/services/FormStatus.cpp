/*
 * Maps a form availability number to its shared text.
 */
#include "services/FormStatus.h"

#include "services/ump/Log.h"

namespace city {

std::string FormStatus::convert(int value) {
    switch (value) {
        case 0:
            return UNKNOWN;
        case 1:
            return AVAILABLE;
        case 2:
            return UNAVAILABLE;
        default:
            ump::Log::w("FormStatus.convert() @ Unsupported value => " + std::to_string(value));
            // Unlike the known 0, an unlisted number such as 3 gives "3", not "unknown".
            return std::to_string(value);
    }
}

}  // namespace city
