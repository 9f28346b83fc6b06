/*
 * Moves one cloud leftwards per call and reuses it at the right, where drawLook() gives it a new
 * speed and scale and measures its half width again for the exit test.
 */
#include "field/CloudMC.h"

#include "app/Main.h"
#include "app/MyUtil.h"

namespace city {

CloudMC::CloudMC() : bmp_(std::make_shared<rt::Bitmap>()) {
    addChild(bmp_);
    drawLook();
}

void CloudMC::drawLook() {
    SPEED = MyUtil::xGetRandom(2, 20) / 20.0;
    const double s = MyUtil::xGetRandom(80, 100) / 100.0;
    setScaleX(s);
    setScaleY(s);
    halfWidth_ = width() / 2;
}

void CloudMC::setBitmapData(std::shared_ptr<rt::BitmapData> bmd) {
    const double w = bmd ? bmd->width() : 0, h = bmd ? bmd->height() : 0;
    bmp_->setBitmapData(std::move(bmd));
    bmp_->setSmoothing(Main::BITMAP_SMOOTHING);
    bmp_->setX(-w / 2);
    bmp_->setY(-h / 2);
    halfWidth_ = width() / 2;
}

void CloudMC::play_loop() {
    setX(x() - SPEED);
    if (x() + halfWidth_ < -100) {
        const auto& pic = bmp_->bitmapData();
        // The picture's width is unscaled, which covers the largest scale of 1: a 200 wide picture
        // returns at x 1090 to 1290, its left edge at 990 or beyond.
        setX(840 + (pic ? pic->width() : 0) + MyUtil::xGetRandom(50, 250));
        drawLook();
    }
}

void CloudMC::_remove() {
    bmp_->setBitmapData(nullptr);
    removeChild(bmp_.get());
}

}  // namespace city
