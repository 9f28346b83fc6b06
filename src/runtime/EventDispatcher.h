#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Event.h"
#include "runtime/Lifetime.h"

namespace rt {

/// Receives events and runs their listeners: higher priority first, then in subscription order.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;
    using ListenerId = uint64_t;

    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Subscribes `fn` to `type`. With a `weakOwner`, the listener lapses once the owner dies.
    /// `useCapture` subscribes to the capture phase of display-tree dispatch.
    ListenerId addEventListener(const std::string& type, Listener fn, int priority = 0, bool useCapture = false,
                                LifeToken weakOwner = {});
    /// Removes one subscription; unknown ids are ignored.
    void removeEventListener(ListenerId id);
    /// Removes every subscription to `type`.
    void removeEventListeners(const std::string& type);
    /// Removes every subscription.
    void removeAllEventListeners();
    /// True when a live listener (either phase) is subscribed to `type`.
    bool hasEventListener(const std::string& type) const;

    /// Sends `e` to this object's listeners (target phase). Display objects override this to
    /// run the capture and bubble phases through their ancestors. Answers false when nothing listened.
    virtual bool dispatchEvent(Event& e);

    /// Runs the listeners of one phase on this object, as the current target.
    void invokeListeners(Event& e, bool capturePhase);

protected:
    /// Called after a subscription to `type` was added or removed.
    virtual void listenersChanged(const std::string& type) { (void)type; }
    /// True while any subscription to `type` is held (lapsed weak ones included).
    bool subscribed(const std::string& type) const;

private:
    struct Entry {
        ListenerId id;
        int priority;
        bool capture;
        Listener fn;
        LifeToken owner;
    };
    std::unordered_map<std::string, std::vector<Entry>> listeners_;
    static ListenerId nextId_;
};

}  // namespace rt
