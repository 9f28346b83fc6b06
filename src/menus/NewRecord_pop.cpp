#include "menus/NewRecord_pop.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "app/MyClickManager.h"
#include "app/TextReplace.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "rules/Pro.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "services/MyShare.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
// Content and share button y in the dialog's units: with the ad below, and without it.
constexpr double kContentYAd = -255, kContentYNoAd = -70;
constexpr double kTwYAd = -164, kTwYNoAd = 21;
}  // namespace

std::shared_ptr<NewRecord_pop> NewRecord_pop::create() {
    return rt::ClipLibrary::current()->make<NewRecord_pop>(ASSET);
}

NewRecord_pop::NewRecord_pop(const rt::ClipInit& init) : Base_pop(init, "NewRecord_pop") {
    setDummySprite();
    _dialog = clip("_dialog");
    _dialog->stop();
    auto in = _dialog->clip("_in");
    auto shousai = in->clip("shousaiMC");
    Utility::toEnabled(*shousai);
    Utility::toEnabled(*in->clip("_waku"));
    Utility::toEnabled(*_dialog->clip("rect_450"));
    _dialog->setMouseEnabled(false);
    in->setMouseEnabled(false);
    in->stop();
    renameRp = std::make_unique<TextReplace>(shousai->textField("target_txt"));
}

NewRecord_pop::~NewRecord_pop() = default;

void NewRecord_pop::_start(double before_, double bairitsu_) {
    to_start();
    addEvents();
    before = before_;
    bairitsu = bairitsu_;
    sinsaCheck = main && main->adManager && main->adManager->sinsaCheck();

    const std::string saving = Pro::getDecreaseTime(static_cast<int>(bairitsu));
    renameRp->replace({{"NNN", saving}});
    tw_string = "街の評判が上がって" + saving + "短縮効果をゲットしました！";

    statusFlg = 1;
    _dialog->gotoAndPlay("openFrame");
    auto in = _dialog->clip("_in");
    in->play();
    in->clip("shousaiMC")->play();
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);

    in->clip("shousaiMC")->setY(sinsaCheck ? kContentYAd : kContentYNoAd);
    in->clip("tw_btn")->setY(sinsaCheck ? kTwYAd : kTwYNoAd);
    in->clip("_waku")->setVisible(sinsaCheck);
}

void NewRecord_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto in = _dialog->clip("_in");
    auto& cm = *main->myClickManager;
    cm.addEventListener(
        in->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, life_.token());
    cm.addEventListener(
        in->clip("tw_btn"), [this](rt::MouseEvent&) { _twBtn(); }, life_.token());
}

void NewRecord_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void NewRecord_pop::_closeBtn() {
    if (startFlg == 0 || closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void NewRecord_pop::_twBtn() {
    if (startFlg == 0 || !main) return;
    if (main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    if (main->mainShori && main->mainShori->share) {
        auto picture = main->bitmapDataMaster ? main->bitmapDataMaster->getSnsImage() : nullptr;
        main->mainShori->share->_send_for_image(tw_string, picture);
    }
}

void NewRecord_pop::ad_start() {
    if (adFlg == 1) return;
    adFlg = 1;
    if (sinsaCheck && main && main->adManager) {
        main->adManager->showRectan(_dialog->clip("rect_450").get());
        _dialog->clip("_in")->clip("_waku")->setVisible(true);
    }
}

void NewRecord_pop::ad_stop() {
    if (adFlg == 0) return;
    adFlg = 0;
    if (main && main->adManager) main->adManager->closeRectan();
}

void NewRecord_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    if (statusFlg == 1 && _dialog->currentFrame() >= _dialog->frameOfLabel("closeFrame") - 1) {
        statusFlg = 2;
        ad_start();
    }
    if (statusFlg != 2) return;
    if (closeFlg == 1) {
        ad_stop();
        _dialog->gotoAndPlay("closeFrame");
        closeFlg = 2;
    }
    if (closeFlg == 2 && _dialog->currentFrame() >= _dialog->totalFrames()) {
        removeEvents();
        _stop();
    }
}

void NewRecord_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
    ad_stop();
    auto in = _dialog->clip("_in");
    in->stop();
    in->clip("shousaiMC")->stop();
}

void NewRecord_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
