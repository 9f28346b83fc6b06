/*
 * Opens a one-button dialog and closes it in two stages. The OK tap sets closeFlg to 1; the next
 * play_loop starts the closing animation and sets 2, and a later one calls _stop at the last
 * frame. _stop puts the flag back to 0, which lets the button work at the next opening.
 */
#include "menus/Hyouban_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "runtime/ClipLibrary.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Hyouban_pop> Hyouban_pop::create() {
    return rt::ClipLibrary::current()->make<Hyouban_pop>(ASSET);
}

Hyouban_pop::Hyouban_pop(const rt::ClipInit& init) : Base_pop(init, "Hyouban_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->clip("ok_btn")->setMouseChildren(false);
}

Hyouban_pop::~Hyouban_pop() = default;

void Hyouban_pop::_start() {
    to_start();
    if (main && main->myClickManager)
        main->myClickManager->addEventListener(
            _dialog->clip("ok_btn"), [this](rt::MouseEvent&) { _okBtn(); }, life_.token());
    gotoAndPlay("openFrame");
}

void Hyouban_pop::_okBtn() {
    // Later taps are ignored, without a sound, until closing is over.
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Hyouban_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListener(_dialog->clip("ok_btn").get());
}

void Hyouban_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Hyouban_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    // The last-frame test sits in the else branch, so it is first made on the step after the jump
    // to "closeFrame".
    if (closeFlg == 1) {
        removeEvents();
        gotoAndPlay("closeFrame");
        closeFlg = 2;
    } else if (closeFlg == 2 && currentFrame() >= totalFrames()) {
        _stop();
    }
}

void Hyouban_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
