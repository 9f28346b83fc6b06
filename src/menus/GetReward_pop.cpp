/*
 * Presents a reward with a share button and, where allowed, an ad. _start fills the texts from the
 * mission and plays the opening on the inner _dialog timeline, not on the clip's own. play_loop
 * requests the ad only when the opening is over and takes it down before the closing animation
 * begins. At the last frame _stop forgets the mission and raises endFlg, which is the signal the
 * owner waits for.
 */
#include "menus/GetReward_pop.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "field/BitmapDataMaster.h"
#include "menus/MissionMC.h"
#include "rules/MissionData.h"
#include "rules/MoneyMission.h"
#include "rules/Pro.h"
#include "runtime/TextField.h"
#include "services/MyShare.h"
#include "sound/SoundMaster.h"

namespace city {

GetReward_pop::GetReward_pop(const rt::ClipInit& init) : Base_pop(init, "GetReward_pop") {
    _dialog = clip("_dialog");
    _dialog->stop();
    _in = _dialog->clip("_in");
    _in->stop();
    _in->clip("close_btn")->setMouseChildren(false);
    auto detail = _in->clip("shousaiMC");
    detail->clip("categolyMC")->stop();
    detail->clip("tw_btn")->setMouseChildren(false);
}

GetReward_pop::~GetReward_pop() = default;

void GetReward_pop::_start(MissionData* mission) {
    mission_ = mission;
    to_start();
    addEvents();
    // With no ad manager this is true, so the layout with the ad frame is used although no ad gets
    // requested.
    adsOk_ = !(main && main->adManager) || main->adManager->sinsaCheck();
    auto detail = _in->clip("shousaiMC");
    shareText_.clear();
    if (mission_) {
        const MissionData& m = *mission_;
        detail->clip("categolyMC")->gotoAndStop(MissionMC::rewardFrame(m));
        const double factor = MissionMC::rewardFactor(m);
        detail->textField("num_txt")->setText(m.RewardType == MissionData::RewardType_Ticket
                                                  ? "×" + MyUtil::numberFormat(factor)
                                                  : "×" + MyUtil::numberFormat(factor) + "倍");
        const double target = m.getJoken(m.VIEW_MISSIONLV);
        const bool money = dynamic_cast<const MoneyMission*>(&m) != nullptr;
        // Money targets get the currency format, other missions a plain number.
        const std::string num =
            money && main && main->pro ? main->pro->getMoneyString(target) : MyUtil::numberFormat(target);
        // Works on a copy, so the mission's own template keeps its placeholder. Only the first
        // "NN" is replaced; a text without one is shared as it stands. With no mission the share
        // text stays empty.
        shareText_ = m.historyString;
        if (auto p = shareText_.find("NN"); p != std::string::npos) shareText_.replace(p, 2, num);
    }
    openState_ = 1;
    closeState_ = 0;
    _dialog->gotoAndPlay("openFrame");
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);
    auto waku = _in->clip("_waku");
    waku->setMouseEnabled(false);
    waku->setMouseChildren(false);
    // The detail block moves up to -255 to leave room for the ad frame, and sits at -70 when there
    // is none.
    detail->setY(adsOk_ ? -255 : -70);
    waku->setVisible(adsOk_);
}

void GetReward_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (openState_ == 1) {
        const auto& labels = _dialog->currentLabels();
        // Waits for the frame before the second label, for example frame 14 when the label is on
        // 15. A _dialog with fewer than two labels would never get past the opening, and so could
        // not close.
        if (labels.size() > 1 && _dialog->currentFrame() >= labels[1].frame - 1) {
            openState_ = 2;
            adStart();
        }
    } else if (openState_ == 2) {
        // Close requests are handled only in this state. One made during the opening is kept in
        // closeState_ and carried out on the step after the opening ends.
        if (closeState_ == 1) {
            adStop();
            _dialog->gotoAndPlay("closeFrame");
            closeState_ = 2;
        }
        if (_dialog->currentFrame() >= _dialog->totalFrames()) {
            removeEvents();
            _stop();
        }
    }
}

void GetReward_pop::adStart() {
    // adFlg pairs each start with one stop. A normal close calls adStop twice, first from
    // play_loop and then from _stop, and the second call returns at once.
    if (adFlg == 1) return;
    adFlg = 1;
    if (!adsOk_) return;
    _in->clip("_waku")->setVisible(true);
    if (main && main->adManager) main->adManager->showRectan(_dialog->child("rect_450").get());
}

void GetReward_pop::adStop() {
    if (adFlg != 1) return;
    adFlg = 0;
    if (main && main->adManager) main->adManager->closeRectan();
}

void GetReward_pop::_stop() {
    mission_ = nullptr;
    closeState_ = 0;
    openState_ = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
    adStop();
}

void GetReward_pop::_remove() {
    mission_ = nullptr;
    _stop();
    removeEvents();
    Base_pop::_remove();
}

void GetReward_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto token = life_.token();
    main->myClickManager->addEventListener(
        _in->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, token);
    main->myClickManager->addEventListener(
        _in->clip("shousaiMC")->clip("tw_btn"), [this](rt::MouseEvent&) { _shareBtn(); }, token);
}

void GetReward_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void GetReward_pop::_closeBtn() {
    // Only the first tap counts; without this check a later one would set closeState_ back to 1
    // and replay the closing animation.
    if (closeState_ != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeState_ = 1;
}

// Leaves the dialog's state alone, so the player can share more than once and still has to close
// it. The image is null when there is no bitmapDataMaster, and the text is sent regardless.
void GetReward_pop::_shareBtn() {
    if (startFlg == 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    if (main && main->mainShori && main->mainShori->share)
        main->mainShori->share->_send_for_image(
            shareText_, main->bitmapDataMaster ? main->bitmapDataMaster->getSnsImage() : nullptr);
}

}  // namespace city
