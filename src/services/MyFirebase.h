#pragma once
#include "app/SystemBaseClass.h"

namespace city {

/// Firebase start-up; started once, where supported.
class MyFirebase : public SystemBaseClass {
public:
    MyFirebase();
    /// Starts Firebase once; nothing when started already or unsupported.
    void initialize();
    /// True once started.
    bool isStarted() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace city
