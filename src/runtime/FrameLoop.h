#pragma once
#include <cstdint>
#include <functional>

namespace rt {

class Stage;

/// The one-thread main loop, one iteration per `step()`:
///  1. rt::pumpMain(), then `onInput` (the back-end's queued input), then the queued lifecycle
///     events (NativeApplication::deliverQueued);
///  2. rt::timers().runDue();
///  and, when a frame is due:
///  3. advanceTimeline over the display list; 4. ENTER_FRAME to every listening display object;
///  5. runFrameScripts over the display list; 6. `onRender`.
/// Frames are paced by deadline on the runtime clock: frame n is due at start + n x 1000 / frameRate
/// ms; a frame more than one interval late restarts the cadence from itself (no burst of catch-up
/// frames). At frame rate 0 steps 1 and 2 still run every iteration.
class FrameLoop {
public:
    explicit FrameLoop(Stage& stage) : stage_(stage) {}

    /// Step 1 after pumpMain, before the lifecycle events; `frameDue` tells whether this iteration runs a frame.
    std::function<void(bool frameDue)> onInput;
    /// Step 6.
    std::function<void()> onRender;

    /// Runs one iteration; answers whether it ran a frame.
    bool step();
    /// Milliseconds until the next frame is due (0 when due now, -1 while the frame rate is 0).
    int64_t msUntilNextFrame() const;
    /// Milliseconds until the next step has work: the next frame, the next due timer or what the
    /// main-thread pump asks for (a posted callback, a poller's pace), whichever comes first;
    /// -1 when nothing is due (frame rate 0, no timers, no pollers asking).
    int64_t msUntilNextWake() const;
    /// Frames run so far (the number of the frame running or last run).
    int64_t frameCount() const { return frames_; }

private:
    Stage& stage_;
    bool started_ = false;
    double nextDueMs_ = 0;
    int64_t frames_ = 0;
};

}  // namespace rt
