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
    std::vector<std::pair<uint64_t, std::function<void()>>> pollers;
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

uint64_t addPoller(std::function<void()> fn) {
    State& s = state();
    const uint64_t id = s.nextId++;
    s.pollers.emplace_back(id, std::move(fn));
    return id;
}

void removePoller(uint64_t id) {
    auto& p = state().pollers;
    p.erase(std::remove_if(p.begin(), p.end(), [&](const auto& e) { return e.first == id; }), p.end());
}

void pumpMain() {
    State& s = state();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        batch.swap(s.posted);
    }
    for (auto& fn : batch) fn();
    // Copy the ids: a poller may add or remove pollers.
    std::vector<uint64_t> ids;
    for (const auto& e : s.pollers) ids.push_back(e.first);
    for (uint64_t id : ids) {
        auto it = std::find_if(s.pollers.begin(), s.pollers.end(), [&](const auto& e) { return e.first == id; });
        if (it == s.pollers.end()) continue;
        auto fn = it->second;
        fn();
    }
}

void resetMainThread() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.posted.clear();
    s.pollers.clear();
}

}  // namespace rt
