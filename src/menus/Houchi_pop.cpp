/*
 * Shows a set of gains and, in the offline mode, lets the player ask for the money once more
 * through a video. Both starts go through open, which stores the figures, writes the texts and
 * arranges the buttons. Taps just set closeFlg or rewardFlg, and play_loop acts on them at the
 * owner's next step, outside the click callback. The result of the video comes back as an event
 * from savedata: success closes the dialog, while a failure leaves it open with its listener in
 * place.
 */
#include "menus/Houchi_pop.h"

#include <any>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyGameEvent.h"
#include "frameloft/utility/Str.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

std::shared_ptr<Houchi_pop> Houchi_pop::create() {
    return rt::ClipLibrary::current()->make<Houchi_pop>(ASSET);
}

Houchi_pop::Houchi_pop(const rt::ClipInit& init) : Base_pop(init, "Houchi_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->stop();
    // Only the two buttons take touches; the dialog and its panel let them through to the buttons.
    _dialog->setMouseEnabled(false);
    _dialog->clip("_in")->setMouseEnabled(false);
}

Houchi_pop::~Houchi_pop() = default;

void Houchi_pop::_start(double num, double jinkou, double hyouban, double income) {
    // _stop sets these three figures to 0, so the ones held belong to the showing in progress and
    // a repeated call with the same gains is dropped. A call with all three at 0 also matches a
    // closed dialog and opens nothing. Income is not compared.
    if (num == value && jinkou == addjinkou && hyouban == addhyouban) return;
    open(num, jinkou, hyouban, income, false);
}

void Houchi_pop::_start_skipped(double num, double jinkou, double hyouban, double income) {
    open(num, jinkou, hyouban, income, true);
}

void Houchi_pop::open(double num, double jinkou, double hyouban, double income, bool skipped) {
    to_start();
    addEvents();
    value = num;
    addjinkou = jinkou;
    addhyouban = hyouban;
    addincome = income;
    // Reads the fields stored just above, so it has to follow the assignments.
    _reload();
    _dialog->gotoAndPlay(2);
    // Frame 1 is the offline face and frame 2 the skip face; the panel and its heading must be on
    // the same one.
    const int face = skipped ? 2 : 1;
    auto in = _dialog->clip("_in");
    in->gotoAndStop(face);
    in->clip("midashiMC")->gotoAndStop(face);
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);
    auto closeBtn = in->clip("close_btn");
    auto rewardBtn = in->clip("reward_btn");
    // Set at each opening because the dialog is reused: an earlier skip or a paid reward has
    // hidden this button and moved the close button to 0.
    rewardBtn->setVisible(!skipped);
    closeBtn->setX(skipped ? 0 : CLOSE_X_PAIRED);
    if (!skipped) rewardBtn->setX(REWARD_X_PAIRED);
}

void Houchi_pop::_reload() {
    if (!main || !main->pro) return;
    const Pro& pro = *main->pro;
    auto in = _dialog->clip("_in");
    // The two parts go to separate fields, money as plain text and si as markup.
    const Pro::MoneyParts parts = pro.getMoneyStringObject(value, true);
    in->textField("kekka_txt")->setText(parts.money);
    in->textField("si_txt")->setHtmlText(parts.si);
    in->textField("jinkou_txt")->setHtmlText(Pro::getAboutStringJP(addjinkou) + Pro::JINKOU_HTMLTEXT);
    in->textField("income_txt")->setHtmlText(pro.getMoneyString(addincome, true));
    in->textField("hyouban_txt")->setHtmlText(Str::numberFormat(addhyouban) + Pro::PT_HTMLTEXT);
}

void Houchi_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto in = _dialog->clip("_in");
    auto token = life_.token();
    main->myClickManager->addEventListener(
        in->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, token);
    main->myClickManager->addEventListener(
        in->clip("reward_btn"), [this](rt::MouseEvent&) { _rewardBtn(); }, token);
}

void Houchi_pop::removeEvents() {
    if (main && main->myClickManager) {
        auto in = _dialog->clip("_in");
        main->myClickManager->removeEventListener(in->clip("close_btn").get());
        main->myClickManager->removeEventListener(in->clip("reward_btn").get());
    }
    // Id 0 stands for "not listening". It must be reset after the removal, or play_loop would skip
    // registering at the next request and the answer would not reach the dialog.
    if (rewardListener_ != 0 && savedata) savedata->removeEventListener(rewardListener_);
    rewardListener_ = 0;
}

void Houchi_pop::_closeBtn() {
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Houchi_pop::_rewardBtn() {
    rewardFlg = 1;
}

void Houchi_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
    value = 0;
    addjinkou = 0;
    addhyouban = 0;
}

void Houchi_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (closeFlg == 1) {
        _stop();
        return;
    }
    if (rewardFlg == 1) {
        // Cleared before the request goes out, so one tap asks for one video.
        rewardFlg = 0;
        if (!savedata) return;
        // Listen before asking: a facade that answers inside the call must still reach the dialog,
        // or a paid video would leave the reward button up for a second payment.
        if (rewardListener_ == 0)
            rewardListener_ = savedata->addEventListener(
                MyGameEvent::HOUCHI_REWARD_END, [this](rt::Event& e) { onRewardComplete(e); }, 0, false, life_.token());
        savedata->playHouchiReward(value);
    }
}

void Houchi_pop::onRewardComplete(rt::Event& event) {
    auto* ge = dynamic_cast<MyGameEvent*>(&event);
    // The pointer form of any_cast gives null for another type instead of throwing, so a foreign
    // event, a failed video and an answer after closing all end at the check below.
    const auto* data = ge ? std::any_cast<MyGameEvent::HouchiReward>(&ge->data) : nullptr;
    if (!data || !data->success || startFlg == 0) return;
    auto in = _dialog->clip("_in");
    in->clip("reward_btn")->setVisible(false);
    in->clip("close_btn")->setX(0);
    // Drops the listener that is running at this moment and sets value to 0, so code that needs
    // the paid sum has to come before it.
    _stop();
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CASHER);
}

void Houchi_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
