/*
 * Forwards showing to the shared UMP service and keeps no state.
 */
#include "services/ConsentForm.h"

#include "services/UMP.h"

namespace city {

void ConsentForm::show() {
    UMP::service()._show();
}

}  // namespace city
