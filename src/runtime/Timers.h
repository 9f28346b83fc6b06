#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "runtime/Lifetime.h"

namespace rt {

/// One-shot and repeating timers on the runtime clock, run in step 2 of every frame
/// (and while frames are paused). Callbacks run in due order, ties in creation order.
class Timers {
public:
    using Id = uint64_t;

    /// Runs `fn` once, `delayMs` from now. A callback whose guard has expired is dropped.
    Id setTimeout(int64_t delayMs, std::function<void()> fn, LifeToken guard = {});
    /// Runs `fn` every `periodMs` (at least 1) until cancelled. Missed periods are skipped.
    Id setInterval(int64_t periodMs, std::function<void()> fn, LifeToken guard = {});
    /// Cancels a pending timer; unknown ids are ignored.
    void cancel(Id id);
    /// True while `id` is pending.
    bool pending(Id id) const;
    /// Runs every callback due at the current clock time; callbacks added meanwhile wait for the next call.
    void runDue();
    /// Due time of the earliest pending timer, or -1 when none is pending.
    int64_t nextDueMs() const;
    /// Number of pending timers.
    size_t size() const { return byId_.size(); }
    /// Drops every pending timer.
    void clear();

private:
    struct Entry {
        std::function<void()> fn;
        LifeToken guard;
        int64_t periodMs;  // 0 for one-shot
        int64_t dueMs;
    };
    Id add(int64_t dueMs, int64_t periodMs, std::function<void()> fn, LifeToken guard);

    std::map<std::pair<int64_t, Id>, Id> queue_;  // (due, id) -> id
    std::map<Id, Entry> byId_;
    Id nextId_ = 1;
};

/// The runtime's timer queue.
Timers& timers();

/// A repeating or counted timer owned by an object; cancelled when destroyed.
class Timer {
public:
    /// `delayMs` between ticks; `repeatCount` ticks then stop (0 repeats for ever).
    explicit Timer(int64_t delayMs, int repeatCount = 0) : delayMs_(delayMs), repeatCount_(repeatCount) {}
    ~Timer() { stop(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Called on each tick.
    std::function<void()> onTimer;
    /// Called after the last tick of a counted timer.
    std::function<void()> onComplete;

    /// Starts ticking (no effect while running).
    void start();
    /// Stops ticking; the tick count is kept.
    void stop();
    /// Stops and sets the tick count back to 0.
    void reset() {
        stop();
        currentCount_ = 0;
    }
    /// True while ticking.
    bool running() const { return id_ != 0; }
    /// Ticks so far.
    int currentCount() const { return currentCount_; }
    /// Milliseconds between ticks.
    int64_t delay() const { return delayMs_; }
    /// Changes the delay; takes effect at the next start.
    void setDelay(int64_t ms) { delayMs_ = ms; }

private:
    void tick();
    int64_t delayMs_;
    int repeatCount_;
    int currentCount_ = 0;
    Timers::Id id_ = 0;
    Lifetime life_;
};

}  // namespace rt
