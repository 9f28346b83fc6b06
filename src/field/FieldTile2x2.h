#pragma once
#include "field/FieldTile.h"

namespace city {

/// The ground tile of a 2x2 footprint: the building stands in `buildAnimation`, which hops while selected.
class FieldTile2x2 : public FieldTile {
public:
    /// The tile over its clip (children `ground`, `buildAnimation` with `imgc`, `_line`, `_touchArea`).
    explicit FieldTile2x2(const rt::ClipInit& init);
};

}  // namespace city
