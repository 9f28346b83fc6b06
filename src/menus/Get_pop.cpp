#include "menus/Get_pop.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "app/MyClickManager.h"
#include "app/TextReplace.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "runtime/Bitmap.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "services/MyShare.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
// Content and share button y in the dialog's units: with the ad below, and without it.
constexpr double kContentYAd = -255, kContentYNoAd = -70;
}  // namespace

std::shared_ptr<Get_pop> Get_pop::create() {
    return rt::ClipLibrary::current()->make<Get_pop>(ASSET);
}

Get_pop::Get_pop(const rt::ClipInit& init) : Base_pop(init, "Get_pop") {
    _dialog = clip("_dialog");
    _dialog->stop();
    auto in = _dialog->clip("_in");
    in->stop();
    auto naiyou = in->clip("naiyouMC");
    Utility::toEnabled(*naiyou);
    renameRp = std::make_unique<TextReplace>(naiyou->textField("target_txt"));
    auto holder = naiyou->clip("imgContainer");
    Utility::removeChildAll(*holder);
    imgBmp = std::make_shared<rt::Bitmap>(nullptr, Main::BITMAP_SMOOTHING);
    holder->addChild(imgBmp);
}

Get_pop::~Get_pop() = default;

void Get_pop::_start(int categoly_, int pattern_) {
    to_start();
    addEvents();
    categoly = categoly_;
    pattern = pattern_;
    sinsaCheck = main && main->adManager && main->adManager->sinsaCheck();

    std::string name;
    if (main && main->pro) {
        if (const FieldObjectMasta* table = main->pro->getFieldObjectMasta(categoly))
            name = table->getObjectName(pattern);
    }
    renameRp->replace({{"CAT", Pro::getCategolyName(categoly)}, {"NNN", name}});
    tw_string = name + "をゲットしました！";
    BitmapDataMaster::Picture picture;
    if (main && main->bitmapDataMaster) picture = main->bitmapDataMaster->getObjThumbnail(categoly, pattern);
    imgBmp->setBitmapData(picture);
    if (picture) {
        imgBmp->setX(-picture->width() / 2.0);
        imgBmp->setY(-picture->height() / 2.0);
    }

    statusFlg = 1;
    _dialog->gotoAndPlay("openFrame");
    auto in = _dialog->clip("_in");
    in->play();
    in->clip("naiyouMC")->play();
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);

    const double y = sinsaCheck ? kContentYAd : kContentYNoAd;
    in->clip("naiyouMC")->setY(y);
    in->clip("tw_btn")->setY(y);
    in->clip("_waku")->setVisible(sinsaCheck);
}

void Get_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto in = _dialog->clip("_in");
    auto& cm = *main->myClickManager;
    cm.addEventListener(
        in->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, life_.token());
    cm.addEventListener(
        in->clip("tw_btn"), [this](rt::MouseEvent&) { _twBtn(); }, life_.token());
}

void Get_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void Get_pop::_closeBtn() {
    if (startFlg == 0 || closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void Get_pop::_twBtn() {
    if (startFlg == 0 || !main) return;
    if (main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    if (main->mainShori && main->mainShori->share) {
        auto picture = main->bitmapDataMaster ? main->bitmapDataMaster->getSnsImage() : nullptr;
        main->mainShori->share->_send_for_image(tw_string, picture);
    }
}

void Get_pop::ad_start() {
    if (adFlg == 1) return;
    adFlg = 1;
    if (sinsaCheck && main && main->adManager) {
        main->adManager->showRectan(_dialog->clip("rect_450").get());
        _dialog->clip("_in")->clip("_waku")->setVisible(true);
    }
}

void Get_pop::ad_stop() {
    if (adFlg == 0) return;
    adFlg = 0;
    if (main && main->adManager) main->adManager->closeRectan();
}

void Get_pop::play_loop() {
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

void Get_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
    ad_stop();
    _dialog->clip("_in")->stop();
}

void Get_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
