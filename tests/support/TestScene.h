#pragma once
#include <memory>

#include "runtime/Shape.h"
#include "runtime/Sprite.h"

namespace rt {

/// A plain scene that exercises the runtime on its own: a margin colour beyond the stage, the stage area, a 3 x 3 field
/// of isometric cells that change colour when tapped, a bitmap drawn with smoothing, a tinted circle and a square that
/// turns each frame.
class TestScene : public Sprite {
public:
    TestScene();
    /// Builds the scene's children; call once the scene is owned by a shared_ptr.
    void build();
    /// Number of taps received by the cells.
    int taps() const { return taps_; }

private:
    std::shared_ptr<Shape> spinner_;
    int taps_ = 0;
};

}  // namespace rt
