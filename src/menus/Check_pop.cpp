/*
 * Runs a yes/no sheet as a small state machine. _start stores the totals, hooks up the buttons,
 * fills the texts and plays the opening, and play_loop then advances the flags step by step. A tap
 * records the answer in flags: yes lets the stamp animation run before the closing, while no leads
 * straight to the closing. When the closing reaches the last frame, _stop raises endFlg, so yesFlg
 * is set well before the sheet is gone.
 */
#include "menus/Check_pop.h"

#include <string>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Check_pop> Check_pop::create() {
    return rt::ClipLibrary::current()->make<Check_pop>(ASSET);
}

Check_pop::Check_pop(const rt::ClipInit& init) : Base_pop(init, "Check_pop") {
    _dialog = clip("_dialog");
    bg = clip("bg");
    bg->setMouseChildren(false);
    // The dialog itself takes no input, but its buttons still do. Their inner parts are switched
    // off so that a tap lands on the button clip the handler is registered on.
    _dialog->setMouseEnabled(false);
    _dialog->clip("yes_btn")->setMouseChildren(false);
    _dialog->clip("no_btn")->setMouseChildren(false);
    for (const char* n : {"stampMC", "moneyIcon"}) {
        _dialog->clip(n)->setMouseEnabled(false);
        _dialog->clip(n)->setMouseChildren(false);
    }
    _dialog->stop();
}

Check_pop::~Check_pop() = default;

void Check_pop::_start(double cost, double income, double jinkou, double hyouban, int ticket) {
    to_start();
    setti_cost = cost;
    setti_income = income;
    setti_jinkou = jinkou;
    setti_hyouban = hyouban;
    setti_ticket = ticket;
    addEvents();
    _reload();
    statsFlg = 1;
    gotoAndPlay("openFrame");
    auto stamp = _dialog->clip("stampMC");
    stamp->setVisible(false);
    stamp->gotoAndStop(2);
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_PAPER);
}

// Shows a single kind of gain, chosen in the order ticket, population, income, reputation, and
// moves the dialog to the matching frame. With setti_jinkou 30 and setti_income 200 it stops on
// frame 1 and names only the 30.
void Check_pop::_reload() {
    auto cost = _dialog->textField("cost_txt");
    auto total = _dialog->textField("total_txt");
    if (setti_ticket > 0) {
        _dialog->gotoAndStop(4);
        cost->setHtmlText("×" + MyUtil::numberFormat(setti_ticket));
        // Emptied because the field could still hold the gain text of an earlier opening.
        total->setHtmlText("");
        return;
    }
    if (!main || !main->pro) return;
    const Pro& pro = *main->pro;
    cost->setHtmlText(pro.getMoneyString(setti_cost, true));
    std::string gain;
    if (setti_jinkou != 0) {
        _dialog->gotoAndStop(1);
        gain = "+" + Pro::getAboutStringJP(setti_jinkou) + Pro::JINKOU_HTMLTEXT;
    } else if (setti_income != 0) {
        _dialog->gotoAndStop(2);
        gain = "+" + pro.getMoneyString(setti_income, true);
    } else if (setti_hyouban != 0) {
        _dialog->gotoAndStop(3);
        gain = "+" + MyUtil::numberFormat(setti_hyouban) + Pro::PT_HTMLTEXT;
    }
    total->setHtmlText(gain + Pro::PERFIVESEC_HTMLTEXT);
}

void Check_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    auto token = life_.token();
    cm.addEventListener(
        _dialog->clip("yes_btn"), [this](rt::MouseEvent&) { _yesBtn(); }, token);
    cm.addEventListener(
        _dialog->clip("no_btn"), [this](rt::MouseEvent&) { _noBtn(); }, token);
}

void Check_pop::removeEvents() {
    if (!main || !main->myClickManager) return;
    main->myClickManager->removeEventListener(_dialog->clip("yes_btn").get());
    main->myClickManager->removeEventListener(_dialog->clip("no_btn").get());
}

void Check_pop::_yesBtn() {
    // Ignored while the opening plays and once an answer is in, so yes and no can't both take
    // effect.
    if (closeFlg != 0 || statsFlg == 1) return;
    // Too little money leaves the sheet open with no flag raised; a balance equal to the price is
    // enough.
    if (!savedata || savedata->money() < setti_cost) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    yesFlg = 1;
    stampFlg = 1;
    closeFlg = 1;
    auto stamp = _dialog->clip("stampMC");
    stamp->setVisible(true);
    stamp->gotoAndPlay(2);
}

void Check_pop::_noBtn() {
    if (closeFlg != 0 || statsFlg == 1) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CANCEL);
    closeFlg = 1;
}

void Check_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (statsFlg == 1) {
        const auto& labels = currentLabels();
        // The opening ends one frame before the second label: with that label on frame 12, frame
        // 11 is enough. With fewer than two labels statsFlg would stay 1 and both buttons would go
        // on ignoring taps.
        if (labels.size() > 1 && currentFrame() >= labels[1].frame - 1) statsFlg = 2;
    }
    auto stamp = _dialog->clip("stampMC");
    // closeFlg is already 1 here, and the early returns hold the closing back until the stamp has
    // reached its last frame. The stamp clip needs a label, otherwise stampFlg never leaves 1.
    if (stampFlg == 1) {
        const auto& labels = stamp->currentLabels();
        if (!labels.empty() && stamp->currentFrame() >= labels[0].frame) {
            stampFlg = 2;
            if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_STAMP);
        }
        return;
    }
    if (stampFlg == 2) {
        if (stamp->currentFrame() >= stamp->totalFrames()) stampFlg = 0;
        return;
    }
    if (closeFlg == 1) {
        closeFlg = 2;
        gotoAndPlay("closeFrame");
        if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_PAPER);
    }
    if (closeFlg == 2 && currentFrame() >= totalFrames()) _stop();
}

void Check_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
}

void Check_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
