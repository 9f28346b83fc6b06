/*
 * Keeps one priority-sorted list of subscriptions per event type and runs them for an event.
 * Subscribing hands out an id, which serves as the handle for removal and lets a running dispatch
 * find its listeners again after the lists have changed. Listeners whose weak owner has died stay
 * stored until a dispatch reaches them or they are removed. List changes are announced through
 * listenersChanged once the map is up to date.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

// One counter serves all dispatchers, so an id from one matches nothing in another.
EventDispatcher::ListenerId EventDispatcher::nextId_ = 1;

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn, int priority,
                                                              bool useCapture, LifeToken weakOwner) {
    const ListenerId id = nextId_++;
    auto& list = listeners_[type];
    // Keep the list sorted: higher priority first, equal priorities in subscription order.
    auto pos = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.priority < priority; });
    // With priorities 5, 0, 0 in the list, a new 3 goes before the first 0 and a new 0 goes to the
    // end.
    list.insert(pos, Entry{id, priority, useCapture, std::move(fn), std::move(weakOwner)});
    listenersChanged(type);
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto& [type, list] : listeners_) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == id; });
        if (it != list.end()) {
            list.erase(it);
            const std::string t = type;  // the entry's key may go with the listener
            if (list.empty()) listeners_.erase(t);
            listenersChanged(t);
            return;
        }
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (listeners_.erase(type)) listenersChanged(type);
}

void EventDispatcher::removeAllEventListeners() {
    // The types are copied first so that the map is already empty when the first notification
    // runs.
    std::vector<std::string> types;
    for (const auto& [type, list] : listeners_) types.push_back(type);
    listeners_.clear();
    for (const auto& t : types) listenersChanged(t);
}

bool EventDispatcher::subscribed(const std::string& type) const {
    auto it = listeners_.find(type);
    // The list can be empty here: a dispatch that drops the last lapsed listener leaves its key in
    // the map.
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const Entry& e) { return alive(e.owner); });
}

bool EventDispatcher::dispatchEvent(Event& e) {
    e.setTarget(this);
    e.setPhase(EventPhase::AtTarget);
    // Asked before the run, because a listener may unsubscribe itself and leave nothing to find
    // afterwards.
    const bool had = hasEventListener(e.type());
    invokeListeners(e, false);
    return had;
}

void EventDispatcher::invokeListeners(Event& e, bool capturePhase) {
    auto it = listeners_.find(e.type());
    if (it == listeners_.end()) return;
    const bool atTarget = e.eventPhase() == EventPhase::AtTarget;
    // Snapshot the ids: listeners may subscribe or unsubscribe while running.
    std::vector<ListenerId> ids;
    ids.reserve(it->second.size());
    for (const Entry& en : it->second) {
        // At the target only bubble-phase listeners run, as in the bubble phase.
        if (atTarget ? !en.capture : en.capture == capturePhase) ids.push_back(en.id);
    }
    e.setCurrentTarget(this);
    for (ListenerId id : ids) {
        if (e.immediatePropagationStopped()) break;
        // Looked up again for each id, since the previous listener may have erased this list or
        // made the map rehash.
        auto lit = listeners_.find(e.type());
        if (lit == listeners_.end()) break;
        auto& list = lit->second;
        auto en = std::find_if(list.begin(), list.end(), [&](const Entry& x) { return x.id == id; });
        // An earlier listener removed this one, so it is skipped. Listeners added during the run
        // are not in the snapshot and wait for the next dispatch.
        if (en == list.end()) continue;
        if (!alive(en->owner)) {
            list.erase(en);
            listenersChanged(e.type());
            continue;
        }
        Listener fn = en->fn;  // the listener may remove itself
        fn(e);
    }
}

}  // namespace rt
