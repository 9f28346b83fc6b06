#pragma once
#include "field/FieldTile.h"

namespace city {

/// The ground tile of a 1x1 footprint: the building stands in `buildAnimation`, which hops while selected.
class FieldTile1x1 : public FieldTile {
public:
    /// The tile over its clip (children `ground`, `buildAnimation` with `imgc`, `_line`, `_touchArea`).
    explicit FieldTile1x1(const rt::ClipInit& init);
};

}  // namespace city
