/*
 * Gives dialogs a shared life cycle: built hidden, shown at the origin, parked off to the side,
 * then torn down. The application and game state are borrowed as raw pointers and are null after
 * teardown. A background clip can be tied to a target clip, whose playback position then sets its
 * alpha on each step.
 */
#include "menus/Base_pop.h"

#include "app/DummySprite.h"
#include "app/Main.h"
#include "rules/Savedata.h"

namespace city {

Base_pop::Base_pop(const rt::ClipInit& init, const std::string& name) : BaseMovieClipClass(init, name) {
    setVisible(false);
    stop();
    main = Main::getInstance();
    if (main) savedata = main->savedata.get();
}

Base_pop::~Base_pop() = default;

void Base_pop::setDummySprite(double positionX, double positionY, double spriteWidth, double spriteHeight) {
    if (dumySp) dumySp->_remove();
    dumySp = std::make_shared<DummySprite>();
    dumySp->_start(*this, positionX, positionY, spriteWidth, spriteHeight);
}

void Base_pop::to_start() {
    startFlg = 1;
    setX(0);
    setY(0);
    setVisible(true);
    gotoAndPlay(1);
    if (bgMC) bgMC->setAlpha(0);
}

void Base_pop::to_stop() {
    startFlg = 0;
    setX(PARK_X);
    setVisible(false);
}

void Base_pop::setSynchroBgAlpha(std::shared_ptr<rt::MovieClip> bg, std::shared_ptr<rt::MovieClip> target) {
    // Has to be read before to_start zeroes it; binding the same background again mid-fade would
    // record the faded value as full.
    bgAlpha = bg ? bg->alpha() : 0;
    bgMC = std::move(bg);
    synchroMC = std::move(target);
}

void Base_pop::play_loop() {
    if (!bgMC || !synchroMC) return;
    const int total = synchroMC->totalFrames();
    // With a full alpha of 0.8 and the target on frame 5 of 10, the background gets 0.4.
    if (total > 0) bgMC->setAlpha(bgAlpha * synchroMC->currentFrame() / total);
}

void Base_pop::_remove() {
    // DummySprite::_remove checks that it is still attached and still the hit area before detaching.
    if (dumySp) dumySp->_remove();
    dumySp.reset();
    bgMC.reset();
    synchroMC.reset();
    main = nullptr;
    savedata = nullptr;
}

}  // namespace city
