#pragma once
#include "field/AnimationMC.h"

namespace city {

/// Present-box player: picture 1 for 8 steps, picture 2 for 10 (an 18-step cycle). Frozen while `isMoving`.
class PresetBoxMC : public AnimationMC {
public:
    /// A stopped player.
    PresetBoxMC() = default;
    /// One step: nothing unless started and not moving.
    void play_loop() override;

protected:
    rt::Point anchor(double w, double h) const override { return {-w / 2, -h + 42}; }
};

}  // namespace city
