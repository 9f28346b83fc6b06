/*
 * Keeps callbacks in a queue ordered by due time and runs the due ones when runDue is called. Each
 * pending id has an entry in byId_ and a key in queue_ built from the entry's dueMs, so both must
 * change together. Timer sits on top, holding one interval id while it runs and counting its
 * ticks.
 */
#include "runtime/Timers.h"

#include <vector>

#include "runtime/Clock.h"

namespace rt {

Timers::Id Timers::add(int64_t dueMs, int64_t periodMs, std::function<void()> fn, LifeToken guard) {
    const Id id = nextId_++;
    byId_.emplace(id, Entry{std::move(fn), std::move(guard), periodMs, dueMs});
    queue_.emplace(std::make_pair(dueMs, id), id);
    return id;
}

Timers::Id Timers::setTimeout(int64_t delayMs, std::function<void()> fn, LifeToken guard) {
    if (delayMs < 0) delayMs = 0;
    return add(getTimer() + delayMs, 0, std::move(fn), std::move(guard));
}

Timers::Id Timers::setInterval(int64_t periodMs, std::function<void()> fn, LifeToken guard) {
    if (periodMs < 1) periodMs = 1;
    return add(getTimer() + periodMs, periodMs, std::move(fn), std::move(guard));
}

void Timers::cancel(Id id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    queue_.erase(std::make_pair(it->second.dueMs, id));
    byId_.erase(it);
}

bool Timers::pending(Id id) const {
    return byId_.count(id) != 0;
}

void Timers::runDue() {
    const int64_t now = getTimer();
    // Ids only grow, so a callback added during this pass has an id at or above the limit. Due ids
    // are collected first because callbacks may change the queue.
    const Id limit = nextId_;
    std::vector<Id> due;
    for (const auto& [key, id] : queue_) {
        if (key.first > now) break;
        if (id < limit) due.push_back(id);
    }
    for (Id id : due) {
        auto it = byId_.find(id);
        if (it == byId_.end()) continue;  // cancelled by an earlier callback
        queue_.erase(std::make_pair(it->second.dueMs, id));
        if (!alive(it->second.guard)) {
            byId_.erase(it);
            continue;
        }
        std::function<void()> fn;
        if (it->second.periodMs > 0) {
            Entry& e = it->second;
            e.dueMs += e.periodMs;
            // A late timer restarts from now instead of firing once per missed period: due 100,
            // period 50, now 230 gives 150, which has passed, so 280.
            if (e.dueMs <= now) e.dueMs = now + e.periodMs;
            queue_.emplace(std::make_pair(e.dueMs, id), id);
            // Copied, because the callback may cancel its own id and erase the entry while it
            // runs.
            fn = e.fn;
        } else {
            fn = std::move(it->second.fn);
            byId_.erase(it);
        }
        fn();
    }
}

int64_t Timers::nextDueMs() const {
    return queue_.empty() ? -1 : queue_.begin()->first.first;
}

void Timers::clear() {
    queue_.clear();
    byId_.clear();
}

Timers& timers() {
    static Timers t;
    return t;
}

void Timer::start() {
    if (id_ != 0) return;
    id_ = timers().setInterval(
        delayMs_, [this] { tick(); }, life_.token());
}

void Timer::stop() {
    if (id_ == 0) return;
    timers().cancel(id_);
    id_ = 0;
}

void Timer::tick() {
    ++currentCount_;
    const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    // Stopped before the handlers run, so that a handler can call start again; start does nothing
    // while id_ is set.
    if (last) stop();
    // Handlers may destroy this timer: keep a token to know.
    const LifeToken token = life_.token();
    if (onTimer) {
        // The local copy keeps the function alive if the handler replaces onTimer or destroys this
        // timer.
        auto fn = onTimer;
        fn();
    }
    if (last && alive(token) && onComplete) {
        auto fn = onComplete;
        fn();
    }
}

}  // namespace rt
