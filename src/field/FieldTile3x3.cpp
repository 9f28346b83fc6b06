/*
 * Sets up a three-by-three tile directly, without the shared hopping setup, and supplies the tween
 * for its press bounce.
 */
#include "field/FieldTile3x3.h"

#include "runtime/Ease.h"

namespace city {

FieldTile3x3::FieldTile3x3(const rt::ClipInit& init) : FieldTile(init) {
    Y_SIZE = 3;
    X_SIZE = 3;
    auto img = containerChild("imgContainer");
    _init(containerChild("ground"), img, nullptr, child("_touchArea"));
    if (img) {
        img->setMouseEnabled(false);
        img->setMouseChildren(false);
    }
    // The press bounce: the whole tile snaps to 0.88 and springs back to 1 over 0.25 s.
    touchTweenFunc = [this] {
        // shared_from_this works only once a shared_ptr owns the tile, which is not yet so in the
        // constructor, hence the lookup at call time.
        auto self = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
        using P = rt::Tween::Property;
        const P sx = P::of(self, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX);
        const P sy = P::of(self, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY);
        return rt::Tween::sequence({rt::Tween::set({{sx, 0.88}, {sy, 0.88}}),
                                    rt::Tween::to(0.25, {{sx, 1}, {sy, 1}}, rt::Ease::backInOut)})
            ->guard(life_.token());
    };
}

}  // namespace city
