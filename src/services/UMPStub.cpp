/*
 * Delivers simulated consent results synchronously, as status events with an empty level.
 */
#include "services/UMPStub.h"

#include "runtime/StatusEvent.h"

namespace city {

void UMPStub::status(const std::string& code) {
    rt::StatusEvent e(code, "");
    dispatchEvent(e);
}

}  // namespace city
