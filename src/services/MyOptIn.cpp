#include "services/MyOptIn.h"

namespace city {

MyOptIn::MyOptIn(std::function<void()> completionCallback)
    : SystemBaseClass("MyOptIn", false), completion_(std::move(completionCallback)) {
    // The consent-information update answers at once here: no consent form is needed.
    onUpdateFinished();
}

void MyOptIn::onUpdateFinished() {
    updateFinished_ = true;
    // No step is needed, so the completion runs at once (before `call`, or again after it).
    if (completion_) completion_();
}

void MyOptIn::call() {
    if (called_) return;
    called_ = true;
    if (!updateFinished_) return;
    optInCompleted = true;
    if (completion_) completion_();
}

void MyOptIn::onActivate() {
    SystemBaseClass::onActivate();
}

void MyOptIn::onDeactivate() {
    SystemBaseClass::onDeactivate();
}

}  // namespace city
