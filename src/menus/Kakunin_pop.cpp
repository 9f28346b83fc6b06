/*
 * Leads the player through three confirmations, with nextStep carrying the progress. _start
 * requests step 1, a yes on step n requests n + 1, and play_loop shows the requested step and sets
 * nextStep back to 0, which means nothing is waiting. A request for 4 raises destroyFlg and
 * closes, while a no just closes. The demolition itself is left to the reader of destroyFlg.
 */
#include "menus/Kakunin_pop.h"

#include <string>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "runtime/ClipLibrary.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Kakunin_pop> Kakunin_pop::create() {
    return rt::ClipLibrary::current()->make<Kakunin_pop>(ASSET);
}

Kakunin_pop::Kakunin_pop(const rt::ClipInit& init) : Base_pop(init, "Kakunin_pop") {
    setDummySprite();
    auto bg = clip("_bg");
    bg->setMouseEnabled(false);
    bg->setMouseChildren(false);
    for (int n = 1; n <= 3; ++n) {
        auto d = stepDialog(n);
        d->setMouseEnabled(false);
        d->clip("_in.yes_btn")->setMouseChildren(false);
        d->clip("_in.no_btn")->setMouseChildren(false);
    }
    hideSteps();
}

Kakunin_pop::~Kakunin_pop() = default;

std::shared_ptr<rt::MovieClip> Kakunin_pop::stepDialog(int n) const {
    return clip("_dialog" + std::to_string(n));
}

void Kakunin_pop::hideSteps() {
    for (int n = 1; n <= 3; ++n) {
        auto d = stepDialog(n);
        d->gotoAndStop(2);
        d->setVisible(false);
    }
}

void Kakunin_pop::_start() {
    to_start();
    if (main && main->myClickManager) {
        auto& cm = *main->myClickManager;
        auto token = life_.token();
        for (int n = 1; n <= 3; ++n) {
            auto in = stepDialog(n)->clip("_in");
            auto yes = in->clip("yes_btn");
            // The three yes buttons share this handler, and the key set below tells it which step
            // was tapped. The manager is captured by reference, so it has to outlive the
            // registration.
            cm.addEventListener(
                yes, [this, &cm](rt::MouseEvent& e) { _yesBtn(cm.getKey(e)); }, token);
            cm.setKey(yes, n);
            cm.addEventListener(
                in->clip("no_btn"), [this](rt::MouseEvent&) { _noBtn(); }, token);
        }
    }
    // _stop leaves the last step visible, so one cancelled at step 2 has to be hidden before step
    // 1 comes up.
    hideSteps();
    closeFlg = 0;
    nextStep = 1;
}

void Kakunin_pop::_yesBtn(int n) {
    // A yes on step 1 requests 2 and a yes on step 3 requests 4; a key outside 1 to 3 changes
    // nothing.
    if (n >= 1 && n <= 3) nextStep = n + 1;
}

void Kakunin_pop::_noBtn() {
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Kakunin_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void Kakunin_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Kakunin_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (nextStep >= 1 && nextStep <= 3) {
        hideSteps();
        if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_WARNING);
        auto d = stepDialog(nextStep);
        d->setVisible(true);
        d->gotoAndPlay("openFrame");
        nextStep = 0;
    }
    if (nextStep == 4) {
        nextStep = 0;
        // Raised before _stop, so it is already there once endFlg reads 1.
        destroyFlg = 1;
        _stop();
        return;
    }
    // A no has no closing animation; the dialog stops in the step that sees the flag.
    if (closeFlg == 1) {
        removeEvents();
        _stop();
    }
}

void Kakunin_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
