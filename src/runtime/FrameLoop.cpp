/*
 * Runs input, lifecycle events and timers on each step, and a frame only when its deadline has
 * passed. The two wait queries read the same deadline, so a caller can sleep between steps.
 */
#include "runtime/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "runtime/Clock.h"
#include "runtime/DisplayObject.h"
#include "runtime/MainThread.h"
#include "runtime/NativeApplication.h"
#include "runtime/Stage.h"
#include "runtime/Timers.h"

namespace rt {

bool FrameLoop::step() {
    const double now = static_cast<double>(getTimer());
    const double fps = stage_.frameRate();
    if (!started_) {
        started_ = true;
        nextDueMs_ = now;
    }
    const bool due = fps > 0 && now >= nextDueMs_;
    pumpMain();
    if (onInput) onInput(due);
    NativeApplication::instance().deliverQueued();
    timers().runDue();
    // The rate is read again because a handler or timer above may have set it to 0; the deadline
    // then stays as it was.
    if (!due || stage_.frameRate() <= 0) return false;
    ++frames_;
    stage_.advanceAllTimelines();
    DisplayObject::broadcastEnterFrame();
    stage_.runAllFrameScripts();
    if (onRender) onRender();
    const double interval = 1000.0 / fps;
    // At 50 frames per second the interval is 20 ms: a frame due at 100 and run at 105 puts the
    // next at 120, but one run at 125 puts it at 145.
    nextDueMs_ = (nextDueMs_ + interval <= now) ? now + interval : nextDueMs_ + interval;
    return true;
}

int64_t FrameLoop::msUntilNextFrame() const {
    if (stage_.frameRate() <= 0) return -1;
    if (!started_) return 0;
    const double d = nextDueMs_ - static_cast<double>(getTimer());
    return d <= 0 ? 0 : static_cast<int64_t>(std::ceil(d));
}

int64_t FrameLoop::msUntilNextWake() const {
    int64_t wake = msUntilNextFrame();
    const auto sooner = [&wake](int64_t ms) {
        if (ms >= 0 && (wake < 0 || ms < wake)) wake = ms;
    };
    const int64_t timer = timers().nextDueMs();
    // An overdue timer is raised to 0, since a negative wait would be ignored as "nothing due".
    if (timer >= 0) sooner(std::max<int64_t>(0, timer - getTimer()));
    sooner(msUntilPumpNeeded());
    return wake;
}

}  // namespace rt
