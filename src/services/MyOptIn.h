#pragma once
#include <functional>

#include "app/SystemBaseClass.h"

namespace city {

/// The opt-in chain: push permission, tracking authorisation and the consent form, each only when
/// still needed. Construction starts the consent-information update; the completion may run more
/// than once (when the update finishes before and after `call`).
class MyOptIn : public SystemBaseClass {
public:
    /// Starts the consent-information update; `completionCallback` runs when the chain has ended.
    explicit MyOptIn(std::function<void()> completionCallback);
    /// Runs the chain once (later calls are skipped), then the completion, and sets `optInCompleted`.
    void call();
    /// Runs a step that waited for the application to be active.
    void onActivate() override;
    /// Only clears the active flag.
    void onDeactivate() override;

    /// The chain has run to its end.
    bool optInCompleted = false;

private:
    void onUpdateFinished();

    std::function<void()> completion_;
    bool called_ = false;
    bool updateFinished_ = false;
};

}  // namespace city
