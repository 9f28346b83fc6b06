/*
 * Plays a building's idle images and an optional accessory clip inside one sprite. _init() builds
 * the main player from CATEGOLY and PATTERN, applyArt() adds the accessory and picks the timing
 * mode, and toAlign() then shifts both to the sprite's origin. After _start(), play_loop()
 * advances loop_cnt, which selects the main image through the key frames or directly by number;
 * the accessory has its own player, stepped by tickAccessary().
 */
#include "field/FieldObject.h"

#include <string>

#include "app/Main.h"
#include "field/AccessaryMC.h"
#include "field/BitmapDataMaster.h"
#include "field/FieldObjectArt.h"
#include "frameloft/core/Log.h"

namespace city {

FieldObject::FieldObject() : main(Main::getInstance()) {
    if (main) cache = main->bitmapDataMaster.get();
}

FieldObject::~FieldObject() = default;

void FieldObject::_init() {
    const bool small = PATTERN < 5;
    _myWidth = small ? 103 : 236;
    _myHeight = small ? 138 : 227;
    myAnimation = std::make_shared<AccessaryMC>();
    FrameSequencePtr images;
    if (cache) images = cache->getAccessary("AC_" + std::to_string(CATEGOLY) + "_" + std::to_string(PATTERN));
    PURE_TOTALFRAME = images ? static_cast<int>(images->size()) : 0;
    myAnimation->setBitmapData(images);
    myAnimation->stopOnComplete = false;
    addChildAt(myAnimation, 0);
    alignList.push_back(myAnimation);
}

void FieldObject::applyArt(const FieldObjectArt& art) {
    if (art.accessory) {
        auto acc = std::make_shared<AccessaryMC>();
        addChild(acc);
        acc->setBitmapData(cache ? cache->getAccessary(art.accessory) : nullptr);
        acc->stopOnComplete = false;
        acc->COMPLETE_WAIT_FRAME = 0;
        acc->setX(art.accessoryX);
        acc->setY(art.accessoryY);
        alignList.push_back(acc);
        myAccessaries.push_back(acc);
        acc->_reset();
        acc->exchangeBmp(1);
        acc->_start();
        accessary_ = acc;
    }
    if (art.keyFrames.empty()) {
        pureAnimation();
    } else {
        for (const auto& [tick, image] : art.keyFrames) registFrameAndImageNo(tick, image);
    }
}

void FieldObject::toAlign() {
    // The shift is relative, so this runs once, after the accessory is placed: in the 103 by 138
    // box an accessory at (10, 20) moves to (-41.5, -118).
    for (const auto& o : alignList) {
        o->setX(o->x() - _myWidth / 2.0);
        o->setY(o->y() - _myHeight);
    }
}

void FieldObject::_start() {
    startFlg = 1;
    if (myAnimation) myAnimation->_start();
}

void FieldObject::_stop() {
    startFlg = 0;
    if (myAnimation) myAnimation->_stop();
}

void FieldObject::play_loop() {
    // Counting precedes the lookup, so the first call is tick 1 and a key frame at tick 0 first
    // shows after the wrap.
    if (++loop_cnt == TOTALFRAMES) loop_cnt = 0;
    for (const auto& acc : myAccessaries) {
        if (acc->completeFlg != 1) continue;
        acc->completeFlg = 0;
        acc->_stop();
    }
    if (!myAnimation) return;
    if (pureAnimationFlg == 1) {
        // Slot 0 holds no image, so the wrap tick keeps the last one: with length 6, ticks 1 to 5
        // show images 1 to 5 and the sixth call leaves image 5 up.
        if (loop_cnt != 0) myAnimation->exchangeBmp(loop_cnt);
        return;
    }
    for (const auto& [tick, image] : keyFrames)
        if (tick == loop_cnt) {
            myAnimation->exchangeBmp(image);
            break;
        }
}

void FieldObject::tickAccessary() {
    if (accessary_) accessary_->play_loop();
}

bool FieldObject::registFrameAndImageNo(int frame, int imgNo) {
    for (const auto& kf : keyFrames)
        if (kf.first == frame) {
            Log::logError("FieldObject", "registFrameAndImageNo() @ 同一フレームに対して複数宣言してるよ");
            return false;
        }
    keyFrames.emplace_back(frame, imgNo);
    pureAnimationFlg = 0;
    return true;
}

void FieldObject::pureAnimation() {
    pureAnimationFlg = 1;
    TOTALFRAMES = PURE_TOTALFRAME;
}

void FieldObject::_remove() {
    alignList.clear();
    for (const auto& acc : myAccessaries) acc->_remove();
    myAccessaries.clear();
    // With this reference gone too, a later tickAccessary() does nothing.
    accessary_.reset();
    if (myAnimation) myAnimation->_remove();
}

}  // namespace city
