/*
 * Sets up a balloon as a target with score and speed, and turns it into a firework once touched.
 * Both changes begin with _reset, so the settings that follow it are the ones that last.
 */
#include "scene/ScoreBalloon.h"

#include "app/Main.h"
#include "field/BitmapDataMaster.h"

namespace city {

namespace {
// Null without a running application; the balloon then changes state but gets no new images.
BitmapDataMaster* cache() {
    Main* app = Main::getInstance();
    return app ? app->bitmapDataMaster.get() : nullptr;
}
}  // namespace

ScoreBalloon::Kind ScoreBalloon::kindOf(int kind) {
    switch (kind) {
        case 1:
            return {1, 3};
        case 2:
            return {2, 4};
        case 3:
            return {3, 4};
        case 4:
            return {4, 5};
        case 5:
            return {5, 5};
        case 6:
            return {10, 7};
        case 7:
            return {20, 9};
        case 8:
            return {30, 14};
        case 9:
            return {50, 20};
        default:
            return {1, 1};
    }
}

ScoreBalloon::ScoreBalloon() {
    COMPLETE_WAIT_FRAME = 0;
}

void ScoreBalloon::setBalloon(int kind) {
    _reset();
    const Kind k = kindOf(kind);
    // An unknown kind such as 12 borrows image 1, while its values come from the default case of
    // kindOf.
    myBalloonNo = kind >= 1 && kind <= 9 ? kind : 1;
    mySCORE = k.score;
    mySPEED = k.speed;
    stopOnComplete = false;
    if (BitmapDataMaster* c = cache()) setBitmapData(c->getScoreBalloonImgs(myBalloonNo));
    isBreak = false;
    setMouseEnabled(true);
}

void ScoreBalloon::toTouch() {
    _reset();
    stopOnComplete = true;
    if (BitmapDataMaster* c = cache()) setBitmapData(c->getFireWorkAnimation(1));
    isBreak = true;
    // A burst balloon takes no further touches until setBalloon enables it again.
    setMouseEnabled(false);
}

}  // namespace city
