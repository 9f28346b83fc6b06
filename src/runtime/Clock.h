#pragma once
#include <cstdint>

namespace rt {

/// Source of time for the whole runtime: a monotonic clock and the wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since the clock started; never goes backwards.
    virtual int64_t monotonicMs() = 0;
    /// Wall-clock time in milliseconds since the Unix epoch.
    virtual int64_t wallMs() = 0;
};

/// The real clocks of the machine.
class SystemClock : public Clock {
public:
    SystemClock();
    int64_t monotonicMs() override;
    int64_t wallMs() override;

private:
    int64_t startNs_;
};

/// A clock that moves only when told; used by tests and by the headless program.
class FakeClock : public Clock {
public:
    explicit FakeClock(int64_t wallStartMs = 1767225600000LL) : wall_(wallStartMs) {}
    int64_t monotonicMs() override { return mono_; }
    int64_t wallMs() override { return wall_; }
    /// Moves both clocks forward by `ms` (negative values are ignored).
    void advance(int64_t ms) {
        if (ms > 0) {
            mono_ += ms;
            wall_ += ms;
        }
    }
    /// Sets the wall clock alone (the monotonic clock keeps its value).
    void setWall(int64_t ms) { wall_ = ms; }

private:
    int64_t mono_ = 0;
    int64_t wall_;
};

/// The clock in use; a SystemClock unless one was installed.
Clock& clock();
/// Installs `c` as the runtime's clock (nullptr restores the system clock). Not owned.
void setClock(Clock* c);

/// Milliseconds since start of the current clock.
inline int64_t getTimer() {
    return clock().monotonicMs();
}
/// Epoch milliseconds of the current clock.
inline int64_t wallTimeMs() {
    return clock().wallMs();
}

/// Installs a clock for a scope and restores the previous one afterwards.
class ScopedClock {
public:
    explicit ScopedClock(Clock& c);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace rt
