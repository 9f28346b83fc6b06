/*
 * Shows a notice with an open and a cancel button and reports the choice through flags. Either
 * button sets `closeState_` to 1; the next step starts the closing animation and sets 2, and
 * `_stop` follows on the last frame. Opening whatever the notice is about is left to the owner,
 * which learns of it from `openFlg`.
 */
#include "menus/Notice_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "runtime/ClipLibrary.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Notice_pop> Notice_pop::create() {
    return rt::ClipLibrary::current()->make<Notice_pop>(ASSET);
}

Notice_pop::Notice_pop(const rt::ClipInit& init) : Base_pop(init, "Notice_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->setMouseEnabled(false);
    clip("_bg")->setMouseEnabled(false);
    clip("_bg")->setMouseChildren(false);
    for (const char* b : {"cancel_btn", "open_btn"}) _dialog->clip(b)->setMouseChildren(false);
}

Notice_pop::~Notice_pop() = default;

void Notice_pop::_start() {
    to_start();
    addEvents();
    closeState_ = 0;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);
    gotoAndPlay("openFrame");
}

void Notice_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    // Listeners are dropped here, in the frame step, and not inside the tap callback that asked
    // for the closing.
    if (closeState_ == 1) {
        removeEvents();
        gotoAndPlay("closeFrame");
        closeState_ = 2;
    } else if (closeState_ == 2 && currentFrame() >= totalFrames()) {
        _stop();
    }
}

void Notice_pop::_stop() {
    closeState_ = 0;
    // Also set when `_remove` tears down a notice that was never answered, so `endFlg` alone does
    // not mean a button was tapped.
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Notice_pop::_remove() {
    _stop();
    Base_pop::_remove();
}

void Notice_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto token = life_.token();
    main->myClickManager->addEventListener(
        _dialog->clip("cancel_btn"), [this](rt::MouseEvent&) { _cancelBtn(); }, token);
    main->myClickManager->addEventListener(
        _dialog->clip("open_btn"), [this](rt::MouseEvent&) { _openBtn(); }, token);
}

void Notice_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void Notice_pop::_openBtn() {
    // The first tap wins: once a closing has begun, neither button can change the choice.
    if (closeState_ != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    // `_start` does not reset this flag, so the reader has to clear it before the next opening.
    openFlg = 1;
    closeState_ = 1;
}

void Notice_pop::_cancelBtn() {
    if (closeState_ != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeState_ = 1;
}

}  // namespace city
