/*
 * Converts the pointer's position between the stage and the target's space. The target is held
 * weakly, and once it is gone the last stored stage position answers.
 */
#include "runtime/PointerEvent.h"

#include "runtime/DisplayObject.h"

namespace rt {

void PointerEvent::bindTarget(const std::shared_ptr<DisplayObject>& target) {
    targetObj_ = target;
    if (target) local_ = target->globalToLocal(stage_);
}

Point PointerEvent::stagePoint() const {
    if (auto t = targetObj_.lock()) return t->localToGlobal(local_);
    return stage_;
}

void PointerEvent::setLocalX(double v) {
    local_.x = v;
    // Stored as the fallback for when the target is gone.
    stage_ = stagePoint();
}

void PointerEvent::setLocalY(double v) {
    local_.y = v;
    stage_ = stagePoint();
}

}  // namespace rt
