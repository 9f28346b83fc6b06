#pragma once
#include "field/AnimationMC.h"
#include "runtime/ColorTransform.h"

namespace city {

/// Player of cell effects, box opening and the mayor's house: bottom-anchored, frozen while `isMoving`,
/// played once (then `completeFlg`) or looped with a hold of `COMPLETE_WAIT_FRAME` steps on the last
/// picture. Takes no pointer input.
class PreRenderMC : public AnimationMC {
public:
    /// What a field effect player is playing (a tag the field keeps; the player never reads it).
    static constexpr int TYPE_BLANK = 0;
    static constexpr int TYPE_EXPLOSION = 1;
    static constexpr int TYPE_CONSTRUCT_START_BEGIN = 2;
    static constexpr int TYPE_CONSTRUCT_START_END = 3;

    /// A stopped player, normal (bottom 42 units below the origin) mode.
    PreRenderMC();

    /// Takes the sequence and records its length (0 without one).
    void setBitmapData(FrameSequencePtr seq) override;
    /// Rewinds and clears `completeFlg`.
    void _reset() override;
    /// One step: nothing unless started, not complete and not moving.
    void play_loop() override;
    /// Darkens the whole player (red, green and blue x 0.2).
    void imgToDark();
    /// Removes the darkening.
    void imgToLight();

    /// The field's tag of this player.
    int animationType = TYPE_BLANK;
    /// 1 once a one-shot run has ended.
    int completeFlg = 0;
    /// True plays one run; false loops.
    bool stopOnComplete = true;
    /// Steps the last picture is held before a run ends.
    int COMPLETE_WAIT_FRAME = 10;
    /// True puts the picture's bottom edge on the origin (the mayor's house).
    bool buildingImageMode = false;

protected:
    rt::Point anchor(double w, double h) const override;

private:
    int len_ = 0;
    rt::ColorTransform dark_{0.2, 0.2, 0.2, 1};
    rt::ColorTransform light_{};
};

}  // namespace city
