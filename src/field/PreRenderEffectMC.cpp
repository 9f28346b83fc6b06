#include "field/PreRenderEffectMC.h"

namespace city {

PreRenderEffectMC::PreRenderEffectMC() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void PreRenderEffectMC::setBitmapData(FrameSequencePtr seq) {
    len_ = seq ? static_cast<int>(seq->size()) : 0;
    AnimationMC::setBitmapData(std::move(seq));
}

void PreRenderEffectMC::_reset() {
    AnimationMC::_reset();
    completeFlg = 0;
    delayCnt_ = 0;
}

void PreRenderEffectMC::play_loop() {
    if (startFlg == 0 || completeFlg == 1) return;
    // The delay counter runs on until the next rewind, so a loop waits only before its first pass.
    if (++delayCnt_ < delay) return;
    ++loop_cnt;
    if (loop_cnt >= COMPLETE_WAIT_FRAME + len_) {
        if (stopOnComplete)
            completeFlg = 1;
        else
            loop_cnt = 1;
    }
    if (loop_cnt < len_) exchangeBmp(loop_cnt);
}

rt::Point PreRenderEffectMC::anchor(double w, double h) const {
    return {-w / 2, -h / 2};
}

}  // namespace city
