/*
 * Runs two dialogs in one clip: the offer, where the player picks a rewarded video, a time skip
 * paid in tickets or neither, and the later dialog that shows the reward. _start() opens the first
 * and after_start() the second. The tap handlers do none of the paying; they set yesFlg or
 * timeSkipFlg and a value of closeFlg. play_loop() then closes the offer through closeFlg 1 and 2,
 * or the reward dialog through 3 and 4, and ends in _stop(). While the video is cooling down,
 * play_loop() also keeps the remaining time current.
 */
#include "menus/Reward_pop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/TextReplace.h"
#include "field/AccessaryMC.h"
#include "field/BitmapDataMaster.h"
#include "frameloft/utility/Str.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {

/// Plays or stops every clip below `root` (not `root` itself).
void setNestedPlaying(const rt::DisplayObjectContainer& root, bool play) {
    // Walks the tree depth first. Containers that are not movie clips have nothing to play but are
    // still entered, because clips may sit below them; other display objects are skipped.
    for (const auto& c : root.children()) {
        auto* container = dynamic_cast<rt::DisplayObjectContainer*>(c.get());
        if (!container) continue;
        if (auto* mc = dynamic_cast<rt::MovieClip*>(c.get())) play ? mc->play() : mc->stop();
        setNestedPlaying(*container, play);
    }
}

std::string twoDigits(int n) {
    char buf[16];
    // The clamp keeps the result at two characters: 7 gives "07", 130 gives "99", and a negative
    // number gives "00".
    std::snprintf(buf, sizeof buf, "%02d", std::clamp(n, 0, 99));
    return buf;
}

}  // namespace

std::shared_ptr<Reward_pop> Reward_pop::create() {
    return rt::ClipLibrary::current()->make<Reward_pop>(ASSET);
}

Reward_pop::Reward_pop(const rt::ClipInit& init) : Base_pop(init, "Reward_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    failureDialog = clip("failureDialog");
    enoughDialog = clip("enoughDialog");
    after_dialog = clip("after_dialog");
    _dialog->stop();
    _dialog->setMouseEnabled(false);
    _dialog->clip("_in")->setMouseEnabled(false);
    watchDialog = _dialog->clip("_in.watchDialog");
    for (const auto& sub : {failureDialog, enoughDialog}) {
        sub->setVisible(false);
        sub->stop();
    }
    auto cooling = watchDialog->clip("coolingMC");
    auto shoji = watchDialog->clip("shojiMC");
    auto afterIn = after_dialog->clip("_in");
    // Decorations take no mouse input, so they cannot catch a tap meant for a button beneath them.
    for (const auto& deco : {cooling, shoji, afterIn->clip("boxMC"), afterIn->clip("movieMC")}) {
        deco->setMouseEnabled(false);
        deco->setMouseChildren(false);
    }
    after_dialog->stop();
    setNestedPlaying(*afterIn, false);
    nokoriRp = std::make_unique<TextReplace>(cooling->textField("time_txt"));
    haveRp = std::make_unique<TextReplace>(shoji->textField("num_txt"));

    effectMC = std::make_shared<AccessaryMC>();
    if (main && main->bitmapDataMaster) effectMC->setBitmapData(main->bitmapDataMaster->getAccessary("Shower"));
    afterIn->addChild(effectMC);
    // Measured after the bitmap is set; the effect is placed with the middle of its lower edge on
    // the origin, so 200 by 300 goes to -100, -300.
    effectMC->setX(-effectMC->width() / 2);
    effectMC->setY(-effectMC->height());
    effectMC->setMouseEnabled(false);
    effectMC->setMouseChildren(false);
    effectMC->stopOnComplete = false;
    effectMC->COMPLETE_WAIT_FRAME = 0;
}

Reward_pop::~Reward_pop() = default;

/// Whether the facade has a rewarded video loaded. A facade without the readiness query counts as
/// ready: the video request itself then waits behind the loading overlay and reports its result.
template <class Ads>
bool facadeReady(const Ads& ads) {
    // The test is made at compile time. It has to sit in a template, since only there is the
    // branch not taken left uncompiled for an ad class without this query.
    if constexpr (requires { ads.isReadyRewardedAd(); })
        return ads.isReadyRewardedAd();
    else
        return true;
}

bool Reward_pop::isReadyRewardedAd() const {
    // A check that has been set replaces the ad manager's answer completely. Without either of
    // them the video counts as not ready.
    if (readyCheck_) return readyCheck_();
    return main && main->adManager && facadeReady(*main->adManager);
}

void Reward_pop::_start() {
    to_start();
    addEvents();
    _reload();
    _dialog->setVisible(true);
    _dialog->gotoAndPlay(2);
    nokori_sec = savedata ? savedata->getMovieNokoriSec() : 0;
    auto cooling = watchDialog->clip("coolingMC");
    auto shoji = watchDialog->clip("shojiMC");
    // The countdown and the ticket count exclude each other: one is shown while the video cools
    // down, the other when it is available.
    if (nokori_sec <= 0) {
        coolingFlg = 0;
        cooling->setVisible(false);
        shoji->setVisible(true);
    } else {
        coolingFlg = 1;
        refreshNokori();
        cooling->setVisible(true);
        shoji->setVisible(false);
    }
    // Decided once per opening, and _timesBtn() goes by this value. Holding exactly the cost is
    // enough.
    skipEnoughFlg = savedata && savedata->gem() >= Pro::TIME_SKIP_COST;
    setTicketLook(coolingFlg == 0);
    after_dialog->setVisible(false);
    setNestedPlaying(*after_dialog->clip("_in"), false);
}

void Reward_pop::after_start() {
    to_start();
    addEvents();
    _reload();
    _dialog->setVisible(false);
    // Stopped separately, because setNestedPlaying() leaves the root it is given untouched.
    _dialog->stop();
    setNestedPlaying(*_dialog, false);
    after_dialog->gotoAndPlay("openFrame");
    after_dialog->setVisible(true);
    setNestedPlaying(*after_dialog->clip("_in"), true);
    effectMC->_start();
}

void Reward_pop::_reload() {
    // Set ahead of the early return, so the reward count appears even without save data or rules.
    after_dialog->textField("_in.num_txt")->setText("×" + std::to_string(Pro::CM_REWARD_TICKET_NUM));
    if (!savedata || !main || !main->pro) return;
    // Limits the displayed count alone; the tickets held do not change.
    haveRp->replace({{"NNN", rt::Value(std::min(savedata->gem(), SHOWN_TICKETS_MAX))}});
    const Pro& pro = *main->pro;
    // Has to run before the sim_ values below are read, as they are the figures shown for the
    // offer.
    savedata->simulateHouchi(1);
    watchDialog->textField("money_txt")->setHtmlText(pro.getMoneyString(savedata->sim_addMoney, true));
    watchDialog->textField("jinkou_txt")
        ->setHtmlText(Pro::getAboutStringJP(savedata->sim_addJinkou, 2) + Pro::JINKOU_HTMLTEXT);
    watchDialog->textField("income_txt")->setHtmlText(pro.getMoneyString(savedata->sim_addIncome, true));
    watchDialog->textField("hyouban_txt")->setHtmlText(Str::numberFormat(savedata->sim_addHyouban) + Pro::PT_HTMLTEXT);
}

void Reward_pop::refreshNokori() {
    // A negative rest shows as 00 and 00. Whole hours drop out of the minutes: 3725 seconds give
    // 3725 / 60 = 62, then 62 % 60 = 2, so 02 and 05.
    const int sec = std::max(nokori_sec, 0);
    nokoriRp->replace({{"MM", rt::Value(twoDigits(sec / 60 % 60))}, {"SS", rt::Value(twoDigits(sec % 60))}});
}

// Changes the look and nothing else; the tap is refused by the coolingFlg test in _ticketBtn().
void Reward_pop::setTicketLook(bool usable) {
    if (!main || !main->myClickManager) return;
    auto* btn = watchDialog->clip("yes_btn_ticket").get();
    main->myClickManager->setDefaultMeido(btn, usable ? 0 : -0.3);
    main->myClickManager->setDownMeido(btn, usable ? -0.3 : -0.6);
}

void Reward_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    auto token = life_.token();
    // Takes the handler as a member pointer, so all six buttons are registered the same way, with
    // their children closed to the mouse and the same lifetime token.
    auto reg = [&](const std::shared_ptr<rt::MovieClip>& btn, void (Reward_pop::*fn)()) {
        btn->setMouseChildren(false);
        cm.addEventListener(
            btn, [this, fn](rt::MouseEvent&) { (this->*fn)(); }, token);
    };
    reg(watchDialog->clip("yes_btn_ticket"), &Reward_pop::_ticketBtn);
    reg(watchDialog->clip("yes_btn_times"), &Reward_pop::_timesBtn);
    reg(watchDialog->clip("no_btn"), &Reward_pop::_noBtn);
    reg(after_dialog->clip("_in.ok_btn"), &Reward_pop::_afterOkBtn);
    reg(failureDialog->clip("_in.close_btn"), &Reward_pop::_failureCloseBtn);
    reg(enoughDialog->clip("_in.ok_btn"), &Reward_pop::_enoughOkBtn);
}

void Reward_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void Reward_pop::_ticketBtn() {
    if (closeFlg != 0 || coolingFlg != 0) return;
    SoundMaster* sound = main ? main->soundMaster.get() : nullptr;
    // Asked at the moment of the tap, not at opening. When no video is ready, closeFlg stays 0, so
    // the offer remains open behind the failure dialog and can be tried again.
    if (!isReadyRewardedAd()) {
        if (sound) sound->playSE(SoundMaster::SE_CANCEL);
        failureDialog->setVisible(true);
        failureDialog->gotoAndPlay("openFrame");
        viewFailureFlg = 1;
        return;
    }
    if (sound) sound->playSE(SoundMaster::SE_CLICK);
    yesFlg = 1;
    closeFlg = 1;
}

void Reward_pop::_timesBtn() {
    // coolingFlg is not tested, so the time skip stays available during the countdown.
    if (closeFlg != 0) return;
    SoundMaster* sound = main ? main->soundMaster.get() : nullptr;
    if (!skipEnoughFlg) {
        if (sound) sound->playSE(SoundMaster::SE_CANCEL);
        enoughDialog->setVisible(true);
        enoughDialog->gotoAndPlay("openFrame");
        // Read afresh for the text, unlike skipEnoughFlg, which dates from the opening.
        const int held = savedata ? savedata->gem() : 0;
        enoughDialog->textField("_in.num_txt")->setText(std::to_string(held) + "枚");
        viewEnoughFlg = 1;
        return;
    }
    if (sound) sound->playSE(SoundMaster::SE_CLICK);
    timeSkipFlg = 1;
    closeFlg = 1;
}

void Reward_pop::_noBtn() {
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CANCEL);
    // Closes like the other two choices but sets neither yesFlg nor timeSkipFlg, which is how a
    // refusal can be told apart.
    closeFlg = 1;
}

void Reward_pop::_afterOkBtn() {
    if (closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 3;
}

void Reward_pop::_failureCloseBtn() {
    // The flag falls with the first tap, so a second one during the closing animation does not
    // restart it.
    if (viewFailureFlg != 1) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    viewFailureFlg = 0;
    failureDialog->gotoAndPlay("closeFrame");
}

void Reward_pop::_enoughOkBtn() {
    if (viewEnoughFlg != 1) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    viewEnoughFlg = 0;
    enoughDialog->gotoAndPlay("closeFrame");
}

// Leaves yesFlg and timeSkipFlg as they are, so the player's choice can still be read after the
// dialog has closed.
void Reward_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
    effectMC->_stop();
    effectMC->setVisible(false);
    setNestedPlaying(*after_dialog->clip("_in"), false);
}

void Reward_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    effectMC->play_loop();
    if (closeFlg == 1) {
        // Listeners go before the closing animation starts, so no tap can change the choice while
        // the dialog is leaving.
        removeEvents();
        closeFlg = 2;
        // The last frame is tested from the next step on, after the jump to the closing animation.
        _dialog->gotoAndPlay("closeFrame");
    } else if (closeFlg == 2 && _dialog->currentFrame() >= _dialog->totalFrames()) {
        _stop();
        return;
    }
    if (closeFlg == 3) {
        removeEvents();
        closeFlg = 4;
        after_dialog->gotoAndPlay("closeFrame");
    } else if (closeFlg == 4 && after_dialog->currentFrame() >= after_dialog->totalFrames()) {
        _stop();
        return;
    }
    // The counter advances just while cooling, so the save data is asked once per
    // COOL_REFRESH_FRAMES steps and not on each one.
    if (coolingFlg == 1 && ++loop_cnt >= COOL_REFRESH_FRAMES) {
        loop_cnt = 0;
        nokori_sec = savedata ? savedata->getMovieNokoriSec() : 0;
        refreshNokori();
        // When the wait runs out while the dialog is open, the ticket button becomes usable
        // without reopening it.
        if (nokori_sec <= 0) {
            coolingFlg = 0;
            setTicketLook(true);
        }
    }
}

void Reward_pop::_remove() {
    // Must come first, because _stop() still uses effectMC, which is released below.
    _stop();
    if (effectMC) {
        effectMC->_remove();
        // Detached from its parent as well, since dropping this pointer alone would leave the
        // effect among the parent's children.
        if (auto* p = effectMC->parent()) p->removeChild(effectMC.get());
        effectMC.reset();
    }
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
