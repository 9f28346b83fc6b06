#pragma once
#include "field/AnimationMC.h"

namespace city {

/// Construction scaffold player: size 1 alternates pictures 1 and 2 (19 steps), size 2 runs 1, 2, 1, 3
/// (39 steps); any other size stays on picture 1. Frozen while `isMoving`.
class ConsMC : public AnimationMC {
public:
    /// A stopped player.
    ConsMC() = default;
    /// One step: nothing unless started and not moving.
    void play_loop() override;
    /// The building size whose scaffold it plays (1 or 2).
    int IMAGE_SIZE = 1;

protected:
    rt::Point anchor(double w, double h) const override { return {-w / 2, -h + 42}; }
};

}  // namespace city
