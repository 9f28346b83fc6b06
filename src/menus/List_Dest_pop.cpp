/*
 * Runs the confirmation on two counters: openState_ tells when answers may be taken, closeState_
 * carries an answer through to the end of the closing animation. A tap only records its answer;
 * play_loop, stepped by the list, then unregisters the buttons, plays the close and calls _stop at
 * the last frame.
 */
#include "menus/List_Dest_pop.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "sound/SoundMaster.h"

namespace city {

List_Dest_pop::List_Dest_pop(const rt::ClipInit& init) : Base_pop(init, "List_Dest_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->stop();
    _dialog->setMouseEnabled(false);
    for (const char* b : {"yes_btn", "no_btn"}) _dialog->clip(b)->setMouseChildren(false);
}

List_Dest_pop::~List_Dest_pop() = default;

void List_Dest_pop::_start() {
    to_start();
    addEvents();
    openState_ = 1;
    closeState_ = 0;
    gotoAndPlay("openFrame");
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_WARNING);
}

void List_Dest_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (openState_ == 1) {
        const auto& labels = currentLabels();
        // Opening ends one frame before the second label: with that label at frame 20, taps count
        // from frame 19 on. With fewer than two labels the state stays 1.
        if (labels.size() > 1 && currentFrame() >= labels[1].frame - 1) openState_ = 2;
    } else if (openState_ == 2) {
        if (closeState_ == 1) {
            removeEvents();
            gotoAndPlay("closeFrame");
            closeState_ = 2;
        } else if (closeState_ == 2 && currentFrame() >= totalFrames()) {
            _stop();
        }
    }
}

void List_Dest_pop::_stop() {
    closeState_ = 0;
    openState_ = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void List_Dest_pop::_remove() {
    _stop();
    Base_pop::_remove();
}

void List_Dest_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto token = life_.token();
    main->myClickManager->addEventListener(
        _dialog->clip("yes_btn"), [this](rt::MouseEvent&) { _yesBtn(); }, token);
    main->myClickManager->addEventListener(
        _dialog->clip("no_btn"), [this](rt::MouseEvent&) { _noBtn(); }, token);
}

void List_Dest_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void List_Dest_pop::_yesBtn() {
    // The first answer wins: once closeState_ leaves 0, further taps are refused, so a yes cannot
    // follow a no.
    if (openState_ != 2 || closeState_ != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    // _stop leaves this flag alone, so the list can still read it after the close.
    yesFlg = 1;
    closeState_ = 1;
}

void List_Dest_pop::_noBtn() {
    if (openState_ != 2 || closeState_ != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CANCEL);
    closeState_ = 1;
}

}  // namespace city
