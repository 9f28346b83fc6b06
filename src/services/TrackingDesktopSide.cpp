/*
 * Answers the tracking extension's queries with fixed values on desktop, so callers use the same
 * path as on a device.
 */
#include "services/TrackingDesktopSide.h"

#include <memory>

#include "services/MyIDFA.h"

namespace city {

void TrackingDesktopSide::installIfAbsent() {
    if (!rt::findNativeSide(MyIDFA::EXTENSION_ID))
        rt::registerNativeSide(MyIDFA::EXTENSION_ID, std::make_shared<TrackingDesktopSide>());
}

rt::ExtensionValue TrackingDesktopSide::call(const std::string& functionId,
                                             const std::vector<rt::ExtensionValue>& args) {
    (void)args;
    if (functionId == MyIDFA::FN_IS_SUPPORTED) return false;
    if (functionId == MyIDFA::FN_AUTHORISATION_STATUS) return MyIDFA::STATUS_AUTHORIZED;
    // Other function ids get an empty value and are not treated as errors.
    return {};
}

}  // namespace city
