#pragma once
#include "app/SystemBaseClass.h"
#include "runtime/Value.h"

namespace city {

/// The analytics event queue: loaded from the main store at construction, stored there again
/// ("System.SendWaitingEvents", flushed) when the application pauses.
class MyAnalytics : public SystemBaseClass {
public:
    MyAnalytics();
    /// Sending goes on.
    void onActivate() override;
    /// Stores the waiting queue in the main store and flushes it.
    void onDeactivate() override;

    /// The waiting events, oldest first.
    const rt::Value& waitingEvents() const { return queue_; }

private:
    rt::Value queue_;
};

}  // namespace city
