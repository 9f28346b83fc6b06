#pragma once
#include <any>
#include <string>

namespace rt {

class EventDispatcher;

/// Phases of a dispatch through the display tree.
enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

/// An event sent through an EventDispatcher. Subclasses carry pointer, touch or custom data.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    /// The object the event was sent to.
    EventDispatcher* target() const { return target_; }
    /// The object whose listeners are running now.
    EventDispatcher* currentTarget() const { return currentTarget_; }
    EventPhase eventPhase() const { return phase_; }
    /// No further objects receive the event (listeners of the current one still run).
    void stopPropagation() { stopped_ = true; }
    /// No further listeners at all receive the event.
    void stopImmediatePropagation() {
        stopped_ = true;
        stoppedNow_ = true;
    }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

    // Set by the dispatcher.
    void setTarget(EventDispatcher* t) { target_ = t; }
    void setCurrentTarget(EventDispatcher* t) { currentTarget_ = t; }
    void setPhase(EventPhase p) { phase_ = p; }

    // Common event types.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* EXITING = "exiting";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* RESIZE = "resize";
    /// Sent to the stage when the pointer leaves the window.
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";

private:
    std::string type_;
    bool bubbles_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    EventPhase phase_ = EventPhase::None;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

/// A custom event with a payload of any type.
class DataEvent : public Event {
public:
    DataEvent(std::string type, std::any data, bool bubbles = false)
        : Event(std::move(type), bubbles), data(std::move(data)) {}
    std::any data;
};

}  // namespace rt
