/*
 * Gives a sprite a larger press area by adding a hidden, filled rectangle as its child and naming
 * it as the hit area. `_remove` finds that sprite again through `parent()`, so no separate
 * reference is kept.
 */
#include "app/DummySprite.h"

#include <algorithm>

namespace city {

void DummySprite::_start(rt::Sprite& user, double positionX, double positionY, double _width, double _height,
                         int layerIndex) {
    auto self = sharedSelf();
    if (!self) return;
    // The index is limited to the valid range: with 3 children, 7 becomes 3.
    user.addChildAt(self, std::clamp(layerIndex, 0, user.numChildren()));
    graphics().clear();
    graphics().beginFill(0xFFFFFF);
    graphics().drawRect(positionX, positionY, _width, _height);
    graphics().endFill();
    setVisible(false);
    user.setHitArea(self);
}

void DummySprite::_remove() {
    auto* user = dynamic_cast<rt::Sprite*>(parent());
    if (!user) return;
    auto self = sharedSelf();  // keeps this object alive while it leaves its parent
    user->removeChild(this);
    graphics().clear();
    // A hit area set by someone else in the meantime is left alone.
    if (user->hitArea().get() == this) user->setHitArea(nullptr);
}

}  // namespace city
