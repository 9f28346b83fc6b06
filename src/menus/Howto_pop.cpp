/*
 * Runs a two-page dialog from a single button. A tap sets turnRequest, which play_loop turns into
 * page 2 or, on page 2, into a close request. Closing then takes closeFlg from 1, start the
 * animation, to 2, wait for its last frame, after which _stop resets it.
 */
#include "menus/Howto_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "runtime/ClipLibrary.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Howto_pop> Howto_pop::create() {
    return rt::ClipLibrary::current()->make<Howto_pop>(ASSET);
}

Howto_pop::Howto_pop(const rt::ClipInit& init) : Base_pop(init, "Howto_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->stop();
    _dialog->clip("kirikae_btn")->setMouseChildren(false);
}

Howto_pop::~Howto_pop() = default;

// The page number is also the frame number of both the dialog and its button, so the two must move
// together.
void Howto_pop::showPage(int p) {
    page_ = p;
    _dialog->gotoAndStop(p);
    _dialog->clip("kirikae_btn")->gotoAndStop(p);
}

void Howto_pop::_start() {
    to_start();
    if (main && main->myClickManager)
        main->myClickManager->addEventListener(
            _dialog->clip("kirikae_btn"), [this](rt::MouseEvent&) { _kirikaeBtn(); }, life_.token());
    gotoAndPlay("openFrame");
    // Drops a tap left over from an earlier showing, which would otherwise turn to page 2 at the
    // first step.
    turnRequest = false;
    showPage(1);
}

void Howto_pop::_kirikaeBtn() {
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    turnRequest = true;
}

void Howto_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListener(_dialog->clip("kirikae_btn").get());
}

void Howto_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Howto_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (turnRequest) {
        turnRequest = false;
        // Each request does one thing: the tap that leaves page 1 does not close. Several taps
        // between two steps count as one.
        if (page_ == 1) {
            showPage(2);
        } else if (closeFlg == 0) {
            closeFlg = 1;
        }
    }
    // Not an else branch, so a close request raised just above is served in the same step.
    if (closeFlg == 1) {
        removeEvents();
        closeFlg = 2;
        gotoAndPlay("closeFrame");
        willCloseFlg = 1;
    } else if (closeFlg == 2 && currentFrame() >= totalFrames()) {
        _stop();
    }
}

void Howto_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
