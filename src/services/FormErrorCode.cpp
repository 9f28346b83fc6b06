/*
 * Maps a form error number to a shared text through one table for Android and another for iOS,
 * which share texts but no numbers: a timeout is 4 on Android and 8 on iOS.
 */
#include "services/FormErrorCode.h"

#include "frameloft/utility/Device.h"
#include "services/ump/Log.h"

namespace city {

std::string FormErrorCode::convert(int value) {
    if (Device::isAndroid()) {
        switch (value) {
            case 1:
                return INTERNAL_ERROR;
            case 2:
                return INTERNET_ERROR;
            case 3:
                return INVALID_OPERATION;
            case 4:
                return TIMEOUT;
            default:
                break;
        }
    } else if (Device::isIos()) {
        switch (value) {
            case 5:
                return INTERNAL_ERROR;
            case 6:
                return ALREADY_USED;
            case 7:
                return UNAVAILABLE;
            case 8:
                return TIMEOUT;
            case 9:
                return INVALID_VIEW_CONTROLLER;
            default:
                break;
        }
    }
    // Reached by a number from the other platform's table too: 5 on Android gives "5". On a host
    // that is neither, every number ends here.
    ump::Log::w("FormErrorCode.convert() @ Unsupported value => " + std::to_string(value));
    return std::to_string(value);
}

}  // namespace city
