/*
 * Collects work for the main thread and runs it in pumpMain(): first the posted functions, then
 * the pollers. The mutex lets postToMain() be called from other threads, but pollers are added,
 * removed and run without it, so those calls belong on the pumping thread. msUntilPumpNeeded()
 * tells how long that thread may wait.
 */
#include "runtime/MainThread.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace rt {

namespace {
struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    struct Poller {
        uint64_t id;
        std::function<void()> fn;
        std::function<int64_t()> dueInMs;
    };
    std::vector<Poller> pollers;
    uint64_t nextId = 1;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void postToMain(std::function<void()> fn) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.posted.push_back(std::move(fn));
}

uint64_t addPoller(std::function<void()> fn, std::function<int64_t()> dueInMs) {
    State& s = state();
    const uint64_t id = s.nextId++;
    s.pollers.push_back({id, std::move(fn), std::move(dueInMs)});
    return id;
}

void removePoller(uint64_t id) {
    auto& p = state().pollers;
    p.erase(std::remove_if(p.begin(), p.end(), [&](const auto& e) { return e.id == id; }), p.end());
}

// Posted work gives 0, and -1 means that nothing is due. A poller with a negative due time is
// passed over: -1, 40 and 15 give 15.
int64_t msUntilPumpNeeded() {
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.posted.empty()) return 0;
    }
    int64_t soonest = -1;
    for (const auto& p : s.pollers) {
        const int64_t due = p.dueInMs ? p.dueInMs() : kPollerDefaultMs;
        if (due >= 0 && (soonest < 0 || due < soonest)) soonest = due;
    }
    return soonest;
}

void pumpMain() {
    State& s = state();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Swapping under the lock and running outside it lets a function post again without
        // deadlock; its post waits for the next pump.
        batch.swap(s.posted);
    }
    for (auto& fn : batch) fn();
    // Copy the ids: a poller may add or remove pollers.
    std::vector<uint64_t> ids;
    for (const auto& e : s.pollers) ids.push_back(e.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(s.pollers.begin(), s.pollers.end(), [&](const auto& e) { return e.id == id; });
        if (it == s.pollers.end()) continue;
        // Runs a copy, because a poller that removes itself would otherwise destroy the function
        // while it runs.
        auto fn = it->fn;
        fn();
    }
}

void resetMainThread() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // nextId is not set back, so an id from before the reset cannot match a poller added later.
    s.posted.clear();
    s.pollers.clear();
}

}  // namespace rt
