/*
 * Asks whether to pay tickets for a skip and answers through flags. `_start` registers the
 * buttons; a tap sets `closeFlg` to 1, with `yesFlg` or `dougaViewFlg` raised for a choice, and
 * `play_loop` runs the closing animation and then `_stop`. Until a close is asked for, the steps
 * compare the tickets held with the cost, which decides whether yes is accepted and how it looks.
 */
#include "menus/Skip_pop.h"

#include <string>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
constexpr const char* kButtons[] = {"yes_btn", "no_btn", "view_btn"};
}

std::shared_ptr<Skip_pop> Skip_pop::create() {
    return rt::ClipLibrary::current()->make<Skip_pop>(ASSET);
}

Skip_pop::Skip_pop(const rt::ClipInit& init) : Base_pop(init, "Skip_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->stop();
    auto in = _dialog->clip("_in");
    in->textField("cost_txt")->setText("×" + std::to_string(Pro::FESTA_SKIP_COST));
    for (const char* b : kButtons) in->clip(b)->setMouseChildren(false);
}

Skip_pop::~Skip_pop() = default;

void Skip_pop::_start() {
    to_start();
    addEvents();
    // Keeps yes refused until `play_loop` has compared the tickets.
    enoughFlg = 0;
    // The registrations are new, so the yes button's look is applied again on the first step.
    memento_darkFlg = 0;
    _dialog->gotoAndPlay("openFrame");
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);
}

void Skip_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto in = _dialog->clip("_in");
    auto token = life_.token();
    auto& cm = *main->myClickManager;
    cm.addEventListener(
        in->clip("yes_btn"), [this](rt::MouseEvent&) { _yesBtn(); }, token);
    cm.addEventListener(
        in->clip("no_btn"), [this](rt::MouseEvent&) { _noBtn(); }, token);
    cm.addEventListener(
        in->clip("view_btn"), [this](rt::MouseEvent&) { _viewBtn(); }, token);
}

void Skip_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void Skip_pop::_yesBtn() {
    // Relies on the comparison made in the last frame step. Once a close is asked for, yes is no
    // longer taken.
    if (closeFlg != 0 || enoughFlg != 1) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    yesFlg = 1;
    closeFlg = 1;
}

void Skip_pop::_noBtn() {
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CANCEL);
    closeFlg = 1;
}

void Skip_pop::_viewBtn() {
    // Tests its own flag, so further taps are ignored until the owner has cleared the earlier
    // choice.
    if (dougaViewFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    dougaViewFlg = 1;
    closeFlg = 1;
}

void Skip_pop::_stop() {
    // `yesFlg` and `dougaViewFlg` are left alone, so the owner can still read the choice after the
    // close.
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Skip_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (closeFlg == 1) {
        closeFlg = 2;
        // Dropped before the animation, so no further choice comes in while it plays.
        removeEvents();
        _dialog->gotoAndPlay("closeFrame");
    }
    if (closeFlg == 2) {
        if (_dialog->currentFrame() >= _dialog->totalFrames()) _stop();
        return;
    }
    // Holding exactly the cost is enough; without save data the skip counts as not affordable.
    enoughFlg = savedata && savedata->gem() >= Pro::FESTA_SKIP_COST ? 1 : 0;
    if (!main || !main->myClickManager) return;
    auto yes = _dialog->clip("_in")->clip("yes_btn");
    auto& cm = *main->myClickManager;
    // `memento_darkFlg` remembers the look last applied: 0 none yet, 1 normal, 2 dark. The click
    // manager is thus called only on a change: falling one ticket below the cost moves 1 to 2 and
    // sets -0.3 as default and -0.6 for down.
    if (enoughFlg == 1 && memento_darkFlg != 1) {
        memento_darkFlg = 1;
        cm.setDownMeido(yes.get(), -0.3);
        cm.setDefaultMeido(yes.get(), 0);
    } else if (enoughFlg == 0 && memento_darkFlg != 2) {
        memento_darkFlg = 2;
        cm.setDownMeido(yes.get(), -0.6);
        cm.setDefaultMeido(yes.get(), -0.3);
    }
}

void Skip_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
