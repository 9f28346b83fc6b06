#pragma once
#include <memory>
#include <string>

#include "runtime/PointerEvent.h"

namespace rt {

/// A pointer event of the mouse or of the primary touch point.
class MouseEvent : public PointerEvent {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* CLICK = "click";
    /// The pointer entered the target (bubbles).
    static constexpr const char* MOUSE_OVER = "mouseOver";
    /// The pointer left the target (bubbles).
    static constexpr const char* MOUSE_OUT = "mouseOut";
    /// The pointer entered the object or one of its descendants from outside them (no bubbling).
    static constexpr const char* ROLL_OVER = "rollOver";
    /// The pointer left the object and all its descendants (no bubbling).
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    /// Sent to the stage when the pointer leaves the window (the same as Event::MOUSE_LEAVE).
    static constexpr const char* MOUSE_LEAVE = Event::MOUSE_LEAVE;

    /// True for the types that bubble (all but the roll events).
    static bool bubblesByDefault(const std::string& type) { return type != ROLL_OVER && type != ROLL_OUT; }

    MouseEvent(std::string type, double stageX, double stageY)
        : PointerEvent(type, bubblesByDefault(type), stageX, stageY) {}

    /// The primary button is down.
    bool buttonDown = false;
    /// Wheel notches (positive away from the user) for MOUSE_WHEEL.
    int delta = 0;
    /// For over/out and roll events: the object the pointer came from or goes to.
    std::weak_ptr<DisplayObject> relatedObject;
};

}  // namespace rt
