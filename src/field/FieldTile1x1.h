#pragma once
#include "field/FieldTile.h"

namespace city {

/// The ground tile of a 1x1 footprint: the building stands in `buildAnimation`, which hops while selected.
class FieldTile1x1 : public FieldTile {
public:
    /// The tile over its clip (children `ground`, `buildAnimation` with `imgc`, `_line`, `_touchArea`).
    explicit FieldTile1x1(const rt::ClipInit& init);
    /// Starts the endless hop: two hops of 0.8 s, then 0.1 s and a wait of 0.9 s.
    void playSelectTween() override;
    /// Stops the hop; the building rests at y 42, scale 1.
    void stopSelectTween() override;

private:
    std::shared_ptr<rt::DisplayObject> buildAnimation_;
};

}  // namespace city
