/*
 * Computes a channel's playback position from the runtime clock, not from the samples mixed so
 * far. Stopping and live level changes are passed on to the mixer, while the start time, offset
 * and loop count stay fixed from construction.
 */
#include "runtime/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "runtime/Clock.h"
#include "runtime/Mixer.h"

namespace rt {

SoundChannel::SoundChannel(uint64_t id, double startMs, double lengthMs, int loops, const SoundTransform& t)
    : id_(id),
      startMs_(std::clamp(startMs, 0.0, lengthMs)),
      lengthMs_(lengthMs),
      loops_(std::max(loops, 1)),
      startClockMs_(getTimer()),
      transform_(t) {}

// Each play covers the span from the start offset to the end. With start 200, length 1000 and 2
// loops the span is 800: after 900 ms the position is 200 + 100 = 300, and from 1600 ms on it is
// 1000.
double SoundChannel::positionAt(int64_t nowMs) const {
    if (state_ != State::Playing) return finalPosition_;
    const double span = lengthMs_ - startMs_;
    const double elapsed = static_cast<double>(std::max<int64_t>(nowMs - startClockMs_, 0));
    // An offset at the very end leaves no span, and fmod by zero would give NaN.
    if (span <= 0.0) return startMs_;
    if (elapsed >= span * loops_) return lengthMs_;
    return startMs_ + std::fmod(elapsed, span);
}

int64_t SoundChannel::endClockMs() const {
    // Rounded up so that the end is never reported before the last fraction of a millisecond has
    // passed.
    return startClockMs_ + static_cast<int64_t>(std::ceil((lengthMs_ - startMs_) * loops_));
}

double SoundChannel::position() const {
    return positionAt(getTimer());
}

void SoundChannel::stop() {
    Mixer::instance().stopChannel(*this);
}

void SoundChannel::setSoundTransform(const SoundTransform& t) {
    // Stored even when the channel is no longer playing, so the getter reflects it; the mixer
    // hears of it only during playback.
    transform_ = t;
    if (state_ == State::Playing) Mixer::instance().setTransform(id_, t);
}

}  // namespace rt
