#pragma once
#include "field/AnimationMC.h"

namespace city {

/// Player of centred effects (fireworks, balloons): waits `delay` calls after a rewind, shows slots 1 to
/// N, holds the last for `COMPLETE_WAIT_FRAME` steps, then completes or loops. Ignores `isMoving`.
/// Takes no pointer input (a subclass may turn it back on).
class PreRenderEffectMC : public AnimationMC {
public:
    /// A stopped player.
    PreRenderEffectMC();

    /// Takes the sequence (required) and records its length.
    void setBitmapData(FrameSequencePtr seq) override;
    /// Rewinds the counter and the delay counter and clears `completeFlg`.
    void _reset() override;
    /// One step: nothing unless started and not complete.
    void play_loop() override;

    /// 1 once a one-shot run has ended.
    int completeFlg = 0;
    /// True plays one run; false loops.
    bool stopOnComplete = true;
    /// Steps the last picture is held before a run ends.
    int COMPLETE_WAIT_FRAME = 10;
    /// Stepping begins on call number `delay` after the last rewind (at once for 0 or 1).
    int delay = 0;

protected:
    rt::Point anchor(double w, double h) const override;

private:
    int len_ = 0;
    int delayCnt_ = 0;
};

}  // namespace city
