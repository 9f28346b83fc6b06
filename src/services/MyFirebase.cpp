#include "services/MyFirebase.h"

namespace city {

// No Firebase extension exists on this build's platforms yet.
MyFirebase::MyFirebase() : SystemBaseClass("MyFirebase", false) {
    isSupportedPlatform = false;
}

void MyFirebase::initialize() {
    if (started_) return;
    if (!isSupportedPlatform) {
        logInfo("initialize() @ この端末はサポートされていません。");
        return;
    }
    started_ = true;
}

}  // namespace city
