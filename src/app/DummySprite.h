#pragma once
#include "runtime/Sprite.h"

namespace city {

/// An invisible rectangle that becomes a clip's hit area, so that a press anywhere inside it is a
/// press on the clip and nothing underneath receives it. The defaults reach 100 units beyond every
/// edge of the 640 x 960 stage.
class DummySprite : public rt::Sprite {
public:
    DummySprite() = default;
    /// Adds itself to `user` at `layerIndex`, draws the rectangle, hides itself and becomes `user`'s hit area.
    void _start(rt::Sprite& user, double positionX = -100, double positionY = -100, double _width = 840,
                double _height = 1160, int layerIndex = 0);
    /// Detaches itself, clears its drawing and stops being its parent's hit area.
    void _remove();
};

}  // namespace city
