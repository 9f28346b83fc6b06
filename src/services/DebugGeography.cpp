/*
 * Maps a debug geography number to its shared text.
 */
#include "services/DebugGeography.h"

#include "services/ump/Log.h"

namespace city {

std::string DebugGeography::convert(int value) {
    switch (value) {
        case 0:
            return DEBUG_GEOGRAPHY_DISABLED;
        case 1:
            return DEBUG_GEOGRAPHY_EEA;
        case 2:
            return DEBUG_GEOGRAPHY_NOT_EEA;
        default:
            ump::Log::w("DebugGeography.convert() @ Unsupported value => " + std::to_string(value));
            // The number is kept in the result: 7 gives "7" and a warning, so callers can receive
            // texts outside the constants.
            return std::to_string(value);
    }
}

}  // namespace city
