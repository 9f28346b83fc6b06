/*
 * Plays a seven-slot stamp card in stages held in stage_. _start fixes the day, fills the slots
 * and starts the animations; play_loop then waits for the opening, starts today's stamp, sounds it
 * and waits for its last frame. The close button only raises closeFlg, which is acted on in stage
 * 4, so an early tap is kept and closes the card once the stamp has landed.
 */
#include "menus/Login_pop.h"

#include <algorithm>
#include <string>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "field/PreRenderEffectMC.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Login_pop> Login_pop::create() {
    return rt::ClipLibrary::current()->make<Login_pop>(ASSET);
}

Login_pop::Login_pop(const rt::ClipInit& init) : Base_pop(init, "Login_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->stop();
    _in = _dialog->clip("_in");
    Utility::toEnabled(*_in->clip("lights"));
    auto balloons = _in->clip("balloons");
    Utility::toEnabled(*balloons);
    Utility::toAllStop(*balloons);
    _in->clip("_bg")->setMouseChildren(false);
    for (int i = 1; i <= 7; ++i) Utility::toEnabled(*slot(i));
    _in->clip("close_btn")->setMouseChildren(false);
    const double at[3][2] = {{100, 420}, {220, 500}, {400, 420}};
    for (size_t k = 0; k < fireworks.size(); ++k) {
        fireworks[k] = std::make_shared<PreRenderEffectMC>();
        if (main && main->bitmapDataMaster)
            fireworks[k]->setBitmapData(main->bitmapDataMaster->getFireWorkAnimation(1));
        // The fireworks are added above the card's other children, so when visible they would
        // otherwise take taps meant for the close button.
        fireworks[k]->setMouseEnabled(false);
        fireworks[k]->setX(at[k][0]);
        fireworks[k]->setY(at[k][1]);
        fireworks[k]->setVisible(false);
        _in->addChild(fireworks[k]);
    }
}

Login_pop::~Login_pop() = default;

std::shared_ptr<rt::MovieClip> Login_pop::slot(int i) const {
    return _in->clip("stamp" + std::to_string(i));
}

void Login_pop::_start(int days_) {
    to_start();
    if (main && main->myClickManager)
        main->myClickManager->addEventListener(
            _in->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, life_.token());
    // Keeps the day within the slots stamp1 to stamp7: 0 becomes 1 and 9 becomes 7. This must
    // precede fill, which reads days.
    days = std::clamp(days_, 1, 7);
    fill();
    stage_ = 1;
    _dialog->gotoAndPlay("openFrame");
    Utility::toAllPlay(*_in->clip("balloons"));
    _in->clip("_bg")->gotoAndPlay("loopFrame");
}

// With days = 3, slots 1 and 2 show the last stamp frame at half brightness, while slots 3 to 7
// have their stamps hidden at frame 1. Today's slot looks like a later one until stage 2.
void Login_pop::fill() {
    for (int i = 1; i <= 7; ++i) {
        auto s = slot(i);
        auto stamp = s->clip("stampMC");
        rt::ColorTransform dark;
        if (i < days) {
            stamp->setVisible(true);
            stamp->gotoAndStop(stamp->totalFrames());
            dark.redMultiplier = dark.greenMultiplier = dark.blueMultiplier = 0.5;
        } else {
            stamp->setVisible(false);
            stamp->gotoAndStop(1);
        }
        // Set on each slot, so the untouched transform also clears a darkening left by an earlier
        // opening.
        s->clip("icons")->setColorTransform(dark);
        // The table is indexed by day from 1; without the rules object the slot shows ×0.
        const int tickets = main && main->pro ? main->pro->LOGIN_BONUS_TICKET_NUMS[i] : 0;
        s->textField("num_txt")->setText("×" + std::to_string(tickets));
    }
}

void Login_pop::_closeBtn() {
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Login_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListener(_in->clip("close_btn").get());
}

void Login_pop::_stop() {
    // Cleared so that a tap from this opening cannot close the next one.
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    Utility::toAllStop(*_in->clip("_bg"));
    Utility::toAllStop(*_in->clip("balloons"));
    to_stop();
}

void Login_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    auto stamp = slot(days)->clip("stampMC");
    if (stage_ == 1) {
        const auto& labels = _dialog->currentLabels();
        // The opening counts as done one frame before the second label: with that label at 15,
        // from frame 14.
        if (labels.size() >= 2 && _dialog->currentFrame() >= labels[1].frame - 1) stage_ = 2;
    } else if (stage_ == 2) {
        stamp->setVisible(true);
        stamp->gotoAndPlay(1);
        stage_ = 3;
    } else if (stage_ == 3) {
        const auto& labels = stamp->currentLabels();
        // Compares for equality, so the sound belongs to the step that finds the stamp exactly on
        // its first label.
        if (!labels.empty() && stamp->currentFrame() == labels[0].frame && main && main->soundMaster)
            main->soundMaster->playSE(SoundMaster::SE_STAMP);
        if (stamp->currentFrame() >= stamp->totalFrames()) stage_ = 4;
    } else if (stage_ == 4 && closeFlg == 1) {
        removeEvents();
        _stop();
    }
}

void Login_pop::_remove() {
    _stop();
    removeEvents();
    for (auto& f : fireworks)
        if (f) f->_remove();
    Base_pop::_remove();
}

}  // namespace city
