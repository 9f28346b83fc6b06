#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "runtime/FrameLoop.h"
#include "runtime/MainThread.h"
#include "runtime/NativeApplication.h"
#include "runtime/PointerInput.h"
#include "runtime/Stage.h"
#include "support/FakeClockFixture.h"

namespace testsupport {

/// A stage with pointer input and a frame loop on the fake clock, for display-tree tests.
/// `frame()` advances the clock one frame interval and runs one loop iteration.
class StageTest : public FakeClockTest {
protected:
    StageTest() : stage_(std::make_shared<rt::Stage>()), input_(*stage_), loop_(*stage_) {
        rt::resetMainThread();
        rt::NativeApplication::instance().reset();
    }
    ~StageTest() override {
        stage_->removeChildren();
        rt::NativeApplication::instance().reset();
        rt::resetMainThread();
    }
    /// Runs loop iterations until one frame has run (the clock moves 1 ms at a time).
    void frame() {
        for (int i = 0; i < 100000 && !loop_.step(); ++i) clock_.advance(1);
        clock_.advance(1);
    }
    std::shared_ptr<rt::Stage> stage_;
    rt::PointerInput input_;
    rt::FrameLoop loop_;
};

}  // namespace testsupport
