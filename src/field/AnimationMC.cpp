/*
 * Swaps the picture of one child bitmap and leaves the stepping and the anchor to derived kinds.
 * exchangeBmp reads pictureScale on each swap, so the scale must be set before the swap it should
 * affect.
 */
#include "field/AnimationMC.h"

#include "app/Main.h"

namespace city {

AnimationMC::AnimationMC() : main(Main::getInstance()), bmp_(std::make_shared<rt::Bitmap>()) {
    addChild(bmp_);
}

AnimationMC::~AnimationMC() = default;

void AnimationMC::setBitmapData(FrameSequencePtr seq) {
    useBmps = std::move(seq);
    exchangeBmp(1);
}

void AnimationMC::_start() {
    startFlg = 1;
    setVisible(true);
}

void AnimationMC::_stop() {
    startFlg = 0;
    setVisible(false);
}

void AnimationMC::_reset() {
    loop_cnt = 0;
}

void AnimationMC::exchangeBmp(int n) {
    std::shared_ptr<rt::BitmapData> pic;
    if (useBmps && n >= 0 && n < static_cast<int>(useBmps->size())) pic = (*useBmps)[n];
    bmp_->setBitmapData(pic);
    bmp_->setSmoothing(Main::BITMAP_SMOOTHING);
    // A 200-pixel picture at pictureScale 2 gets unit 0.5 and is anchored as 100 wide; a scale of
    // 0 or less counts as 1.
    const double unit = pictureScale > 0 ? 1 / pictureScale : 1;
    bmp_->setScaleX(unit);
    bmp_->setScaleY(unit);
    const rt::Point at = pic ? anchor(pic->width() * unit, pic->height() * unit) : rt::Point{};
    bmp_->setX(at.x);
    bmp_->setY(at.y);
}

void AnimationMC::_remove() {
    if (bmp_) {
        bmp_->setBitmapData(nullptr);
        removeChild(bmp_.get());
    }
    useBmps.reset();
    if (parent()) parent()->removeChild(this);
}

}  // namespace city
