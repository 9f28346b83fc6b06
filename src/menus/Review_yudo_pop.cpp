/*
 * Asks the player for a review and records the answer. _start() registers both buttons and plays
 * the opening; either handler carries out its answer, ends the prompt's cycle in the save data and
 * sets closeFlg. The next play_loop() sees that flag and calls _stop(), with no closing animation
 * in between.
 */
#include "menus/Review_yudo_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "services/SysUtil.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"

namespace city {

std::shared_ptr<Review_yudo_pop> Review_yudo_pop::create() {
    return rt::ClipLibrary::current()->make<Review_yudo_pop>(ASSET);
}

Review_yudo_pop::Review_yudo_pop(const rt::ClipInit& init) : Base_pop(init, "Review_yudo_pop") {
    _dialog = clip("_dialog");
    _dialog->clip("review_btn")->setMouseChildren(false);
    _dialog->clip("deny_btn")->setMouseChildren(false);
}

Review_yudo_pop::~Review_yudo_pop() = default;

void Review_yudo_pop::_start() {
    to_start();
    if (main && main->myClickManager) {
        auto& cm = *main->myClickManager;
        auto token = life_.token();
        cm.addEventListener(
            _dialog->clip("review_btn"), [this](rt::MouseEvent&) { _reviewBtn(); }, token);
        cm.addEventListener(
            _dialog->clip("deny_btn"), [this](rt::MouseEvent&) { _denyBtn(); }, token);
    }
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);
    gotoAndPlay("openFrame");
}

void Review_yudo_pop::_reviewBtn() {
    // The first answer wins: once either button has set closeFlg, both handlers ignore further
    // taps until _stop() clears it.
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
    SysUtil::openReview();
    if (main && main->system_so) {
        main->system_so->data["review"] = 1;
        // Flushed at once, so the mark does not wait for a later save while the player is away on
        // the review page.
        main->system_so->flush();
    }
    if (savedata) savedata->yudoEnd();
}

void Review_yudo_pop::_denyBtn() {
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CANCEL);
    closeFlg = 1;
    if (savedata) savedata->yudoEnd();
}

void Review_yudo_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void Review_yudo_pop::_stop() {
    // Back to 0 so that the buttons answer again if the prompt is opened another time.
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Review_yudo_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (closeFlg == 1) {
        removeEvents();
        _stop();
    }
}

void Review_yudo_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
