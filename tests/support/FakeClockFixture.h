#pragma once
#include <gtest/gtest.h>

#include "runtime/Clock.h"
#include "runtime/Timers.h"

namespace testsupport {

/// Installs a fake clock and an empty timer queue for one test.
class FakeClockTest : public ::testing::Test {
protected:
    FakeClockTest() : scoped_(clock_) { rt::timers().clear(); }
    ~FakeClockTest() override { rt::timers().clear(); }
    /// Advances the clock by `ms` in steps of `stepMs`, running due timers after each step.
    void advance(int64_t ms, int64_t stepMs = 1) {
        while (ms > 0) {
            const int64_t d = ms < stepMs ? ms : stepMs;
            clock_.advance(d);
            rt::timers().runDue();
            ms -= d;
        }
    }
    rt::FakeClock clock_;

private:
    rt::ScopedClock scoped_;
};

}  // namespace testsupport
