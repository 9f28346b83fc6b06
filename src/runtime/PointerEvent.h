#pragma once
#include <memory>
#include <string>

#include "runtime/Event.h"
#include "runtime/Point.h"

namespace rt {

class DisplayObject;

/// Common part of mouse and touch events: the pointer's position in the target's space (local)
/// and on the stage. The stage position follows from the local one through the target's current
/// transform, so setting the local position moves the stage position too.
class PointerEvent : public Event {
public:
    PointerEvent(std::string type, bool bubbles, double stageX, double stageY)
        : Event(std::move(type), bubbles), stage_(stageX, stageY) {}

    /// Position in stage units.
    double stageX() const { return stagePoint().x; }
    double stageY() const { return stagePoint().y; }
    /// Position in the target's space.
    double localX() const { return local_.x; }
    double localY() const { return local_.y; }
    /// Sets the local position (and with it the stage position).
    void setLocalX(double v);
    void setLocalY(double v);
    /// The target as a shared pointer (empty once it is gone); safe to keep with a copied event.
    std::shared_ptr<DisplayObject> targetObject() const { return targetObj_.lock(); }
    /// Fixes the target and computes the local position from the stage position (the input does this).
    void bindTarget(const std::shared_ptr<DisplayObject>& target);

private:
    Point stagePoint() const;
    Point stage_;
    Point local_;
    std::weak_ptr<DisplayObject> targetObj_;
};

}  // namespace rt
