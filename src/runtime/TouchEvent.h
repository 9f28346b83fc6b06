#pragma once
#include <string>

#include "runtime/PointerEvent.h"

namespace rt {

/// A touch point's begin, move and end. The mouse acts as touch point 0; the mouse wheel pinches
/// with two synthetic touch points (see PointerInput).
class TouchEvent : public PointerEvent {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    TouchEvent(std::string type, int touchPointID, bool primary, double stageX, double stageY)
        : PointerEvent(std::move(type), true, stageX, stageY),
          touchPointID(touchPointID),
          isPrimaryTouchPoint(primary) {}

    /// Identifies the touch point for its whole life (begin to end).
    int touchPointID;
    /// True for the first touch point down (the one that also drives mouse events).
    bool isPrimaryTouchPoint;
};

}  // namespace rt
