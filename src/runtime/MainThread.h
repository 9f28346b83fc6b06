#pragma once
#include <cstdint>
#include <functional>

namespace rt {

/// Queues `fn` to run on the main thread at the next pump (safe from any thread, e.g. the audio callback).
void postToMain(std::function<void()> fn);

/// Registers `fn` to run at every pump, i.e. every loop iteration, also while frames are paused
/// (HTTP transfers, native-extension events). `dueInMs` tells the loop how soon the poller needs to
/// run (milliseconds from now, 0 at once, -1 not until something else wakes the loop), so that a
/// waiting window sleeps no longer than that; without it the poller asks for kPollerDefaultMs.
/// Answers an id for `removePoller`.
uint64_t addPoller(std::function<void()> fn, std::function<int64_t()> dueInMs = {});
/// Removes a poller; unknown ids are ignored. Safe to call from inside a poller.
void removePoller(uint64_t id);

/// How often a poller without its own `dueInMs` needs to run, in milliseconds.
constexpr int64_t kPollerDefaultMs = 10;

/// Milliseconds until the next pump has work: 0 while a callback is posted, else the soonest
/// poller's `dueInMs`; -1 when nothing asks for a pump.
int64_t msUntilPumpNeeded();

/// Runs the posted callbacks (in posting order), then every poller. The stage loop calls this in
/// step 1 of each iteration; tests call it directly.
void pumpMain();

/// Drops every posted callback and poller (tests).
void resetMainThread();

}  // namespace rt
