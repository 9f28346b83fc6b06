/*
 * Steps a counter through a picture sequence, whose recorded length decides in play_loop when the
 * run ends.
 */
#include "field/PreRenderMC.h"

namespace city {

PreRenderMC::PreRenderMC() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void PreRenderMC::setBitmapData(FrameSequencePtr seq) {
    len_ = seq ? static_cast<int>(seq->size()) : 0;
    AnimationMC::setBitmapData(std::move(seq));
}

void PreRenderMC::_reset() {
    AnimationMC::_reset();
    completeFlg = 0;
}

void PreRenderMC::play_loop() {
    if (startFlg == 0 || completeFlg == 1 || isMoving) return;
    ++loop_cnt;
    // With 5 slots and a wait of 10, counts 1 to 4 show pictures, 5 to 14 hold the last, and 15
    // completes or wraps to picture 1.
    if (loop_cnt >= COMPLETE_WAIT_FRAME + len_) {
        if (stopOnComplete)
            completeFlg = 1;
        else
            loop_cnt = 1;
    }
    if (loop_cnt < len_) exchangeBmp(loop_cnt);
}

void PreRenderMC::imgToDark() {
    setColorTransform(dark_);
}

void PreRenderMC::imgToLight() {
    setColorTransform(light_);
}

rt::Point PreRenderMC::anchor(double w, double h) const {
    return buildingImageMode ? rt::Point{-w / 2, -h} : rt::Point{-w / 2, -h + 42};
}

}  // namespace city
