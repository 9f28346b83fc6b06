#pragma once
#include <cstdint>
#include <memory>

#include "runtime/EventDispatcher.h"
#include "runtime/SoundTransform.h"

namespace rt {

class Mixer;

/// One playing instance of a sound, made by Sound::play. Main thread only.
/// Its position follows the runtime clock from the start offset; when it reaches the end of the
/// last play the channel dispatches Event::COMPLETE once (from the main loop's pump). A stopped
/// channel never completes.
class SoundChannel : public EventDispatcher {
public:
    /// Playback position in milliseconds within the current play; frozen once stopped or complete.
    double position() const;
    /// Stops the sound; the position keeps its value and no completion follows. Idempotent.
    void stop();
    /// True until the channel is stopped or has completed.
    bool playing() const { return state_ == State::Playing; }
    /// The level and balance in use.
    const SoundTransform& soundTransform() const { return transform_; }
    /// Changes the level and balance (takes effect in the next mixed block).
    void setSoundTransform(const SoundTransform& t);

private:
    friend class Mixer;
    enum class State { Playing, Stopped, Complete };

    SoundChannel(uint64_t id, double startMs, double lengthMs, int loops, const SoundTransform& t);
    /// Position at clock time `nowMs`.
    double positionAt(int64_t nowMs) const;
    /// Clock time at which the last play ends.
    int64_t endClockMs() const;

    uint64_t id_;
    double startMs_;
    double lengthMs_;
    int loops_;
    int64_t startClockMs_;
    SoundTransform transform_;
    State state_ = State::Playing;
    double finalPosition_ = 0.0;
};

}  // namespace rt
