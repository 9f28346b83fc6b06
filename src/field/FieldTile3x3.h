#pragma once
#include "field/FieldTile.h"

namespace city {

/// The ground tile of the mayor's house (3 x 3): a press bounce, no hop and no red pulse.
class FieldTile3x3 : public FieldTile {
public:
    /// The tile over its clip (children `ground`, `imgContainer`, `_touchArea`).
    explicit FieldTile3x3(const rt::ClipInit& init);
    /// The mayor's house never pulses red.
    void playRED() override {}
};

}  // namespace city
