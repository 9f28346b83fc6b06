#pragma once
#include <memory>

#include "runtime/DisplayObject.h"
#include "runtime/Tween.h"

namespace rt {

/// Tween properties of display objects, held weakly: a tween outliving its object does nothing.
/// Tie a whole tween to an object with `tween->guard(object)` so the player drops it with the object.
class TweenProps {
public:
    static Tween::Property x(const std::shared_ptr<DisplayObject>& o) {
        return Tween::Property::of(o, &DisplayObject::x, &DisplayObject::setX);
    }
    static Tween::Property y(const std::shared_ptr<DisplayObject>& o) {
        return Tween::Property::of(o, &DisplayObject::y, &DisplayObject::setY);
    }
    static Tween::Property scaleX(const std::shared_ptr<DisplayObject>& o) {
        return Tween::Property::of(o, &DisplayObject::scaleX, &DisplayObject::setScaleX);
    }
    static Tween::Property scaleY(const std::shared_ptr<DisplayObject>& o) {
        return Tween::Property::of(o, &DisplayObject::scaleY, &DisplayObject::setScaleY);
    }
    static Tween::Property alpha(const std::shared_ptr<DisplayObject>& o) {
        return Tween::Property::of(o, &DisplayObject::alpha, &DisplayObject::setAlpha);
    }
};

}  // namespace rt
