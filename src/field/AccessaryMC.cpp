/*
 * Steps a child bitmap through a shared 1-based image array, one image per play_loop call. Ticks
 * do nothing until _start has run and an array is set. After a one-shot pass they stay idle until
 * _reset.
 */
#include "field/AccessaryMC.h"

#include "app/Main.h"
#include "app/MyUtil.h"

namespace city {

AccessaryMC::AccessaryMC()
    : consBmp(std::make_shared<rt::Bitmap>()), main(Main::getInstance()), firstDelay_(MyUtil::xGetRandom(0, 20)) {
    addChild(consBmp);
    setVisible(false);
}

void AccessaryMC::setBitmapData(FrameSequencePtr useBmps) {
    useBmps_ = std::move(useBmps);
    len = useBmps_ ? static_cast<int>(useBmps_->size()) : 0;
    exchangeBmp(1);
}

void AccessaryMC::_start() {
    startFlg = 1;
    setVisible(true);
}

void AccessaryMC::_stop() {
    startFlg = 0;
    setVisible(false);
}

void AccessaryMC::_reset() {
    loop_cnt = 0;
    completeFlg = 0;
}

void AccessaryMC::play_loop() {
    if (startFlg == 0 || completeFlg == 1 || !useBmps_) return;
    ++loop_cnt;
    // Slot 0 counts in len, so three images give len 4. With no offset and no wait, ticks 1 to 3
    // show images 1 to 3 and tick 4 ends the pass; a wait of 2 ends it at tick 6.
    if (loop_cnt + firstDelay_ >= COMPLETE_WAIT_FRAME + len) {
        firstDelay_ = 0;
        if (stopOnComplete) {
            completeFlg = 1;  // the last image stays
            return;
        }
        loop_cnt = 1;
    }
    if (loop_cnt + firstDelay_ < len) exchangeBmp(loop_cnt + firstDelay_);
}

void AccessaryMC::exchangeBmp(int bmpNo) {
    std::shared_ptr<rt::BitmapData> pic;
    if (useBmps_ && bmpNo >= 0 && bmpNo < len) pic = (*useBmps_)[bmpNo];
    consBmp->setBitmapData(pic);
    consBmp->setSmoothing(Main::BITMAP_SMOOTHING);
}

void AccessaryMC::_remove() {
    consBmp->setBitmapData(nullptr);
    removeChild(consBmp.get());
    useBmps_.reset();
    len = 0;
}

}  // namespace city
