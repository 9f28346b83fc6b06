/*
 * Shows a notice that can only be dismissed with its OK button. statusFlg goes from 1 (opening) to
 * 2 (open), and closeFlg from 1 (requested) to 2 (closing animation running). The button merely
 * sets the request; play_loop starts the animation and calls _stop at the last frame, which resets
 * both flags for the next opening.
 */
#include "menus/Extend_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "runtime/ClipLibrary.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Extend_pop> Extend_pop::create() {
    return rt::ClipLibrary::current()->make<Extend_pop>(ASSET);
}

Extend_pop::Extend_pop(const rt::ClipInit& init) : Base_pop(init, "Extend_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->clip("ok_btn")->setMouseChildren(false);
}

Extend_pop::~Extend_pop() = default;

void Extend_pop::_start(int nowLv_) {
    to_start();
    addEvents();
    nowLv = nowLv_;
    // The field grows on the low-index side at odd levels and on the high-index side at even ones.
    _dialog->clip("extendMarker")->setRotation(nowLv % 2 != 0 ? 180 : 0);
    gotoAndPlay("openFrame");
    statusFlg = 1;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);
}

void Extend_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    main->myClickManager->addEventListener(
        _dialog->clip("ok_btn"), [this](rt::MouseEvent&) { _okBtn(); }, life_.token());
}

void Extend_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListener(_dialog->clip("ok_btn").get());
}

void Extend_pop::_okBtn() {
    // A tap during the opening is dropped, not remembered, and a second tap can't restart the
    // closing.
    if (statusFlg != 2 || closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Extend_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    // With "closeFrame" on frame 20, the notice counts as open from frame 19.
    if (statusFlg == 1 && currentFrame() >= frameOfLabel("closeFrame") - 1) statusFlg = 2;
    if (statusFlg != 2) return;
    if (closeFlg == 1) {
        gotoAndPlay("closeFrame");
        closeFlg = 2;
    }
    if (closeFlg == 2 && currentFrame() >= totalFrames()) {
        removeEvents();
        _stop();
    }
}

void Extend_pop::_stop() {
    closeFlg = 0;
    statusFlg = 0;
    endFlg = 1;
    // Needed here too, since _stop can be called without play_loop having reached the end.
    removeEvents();
    to_stop();
}

void Extend_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
