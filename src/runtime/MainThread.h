#pragma once
#include <cstdint>
#include <functional>

namespace rt {

/// Queues `fn` to run on the main thread at the next pump (safe from any thread, e.g. the audio callback).
void postToMain(std::function<void()> fn);

/// Registers `fn` to run at every pump, i.e. every loop iteration, also while frames are paused
/// (HTTP transfers, native-extension events). Answers an id for `removePoller`.
uint64_t addPoller(std::function<void()> fn);
/// Removes a poller; unknown ids are ignored. Safe to call from inside a poller.
void removePoller(uint64_t id);

/// Runs the posted callbacks (in posting order), then every poller. The stage loop calls this in
/// step 1 of each iteration; tests call it directly.
void pumpMain();

/// Drops every posted callback and poller (tests).
void resetMainThread();

}  // namespace rt
