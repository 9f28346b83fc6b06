/*
 * Takes a share notice through opening, waiting and closing. An opening calls `beginStart`, then
 * `layOutForAd`, which needs the `sinsaCheck` read there, and `playOpening`. From then on
 * `play_loop` leads: `statusFlg` goes from 1 to 2 when the opening ends, and only then is a close
 * request in `closeFlg` acted on.
 */
#include "menus/ShareNotice_pop.h"

#include <utility>

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MainShori.h"
#include "app/MyClickManager.h"
#include "app/TextReplace.h"
#include "field/BitmapDataMaster.h"
#include "services/MyShare.h"
#include "sound/SoundMaster.h"

namespace city {

ShareNotice_pop::ShareNotice_pop(const rt::ClipInit& init, const std::string& name, std::string content,
                                 bool stopContent)
    : Base_pop(init, name), content_(std::move(content)), stopContent_(stopContent) {
    _dialog = clip("_dialog");
    _dialog->stop();
}

ShareNotice_pop::~ShareNotice_pop() = default;

void ShareNotice_pop::beginStart() {
    to_start();
    addEvents();
    // Without an ad manager this is false, so the notice is laid out and run without an ad.
    sinsaCheck = main && main->adManager && main->adManager->sinsaCheck();
}

void ShareNotice_pop::playOpening() {
    statusFlg = 1;
    _dialog->gotoAndPlay("openFrame");
    auto in = _dialog->clip("_in");
    in->play();
    in->clip(content_)->play();
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_NOTICE);
}

void ShareNotice_pop::layOutForAd(double contentY, double twY) {
    // Close button heights in the dialog's units: the foot of the ad sheet, or just under the content.
    constexpr double kCloseYAd = 350, kCloseBelowContent = 195;
    auto in = _dialog->clip("_in");
    in->clip(content_)->setY(contentY);
    in->clip("tw_btn")->setY(twY);
    // With the ad the height is fixed; without it a `contentY` of 100 puts the button at 295.
    in->clip("close_btn")->setY(sinsaCheck ? kCloseYAd : contentY + kCloseBelowContent);
    in->clip("_waku")->setVisible(sinsaCheck);
}

void ShareNotice_pop::addEvents() {
    if (!main || !main->myClickManager) return;
    auto in = _dialog->clip("_in");
    auto& cm = *main->myClickManager;
    cm.addEventListener(
        in->clip("close_btn"), [this](rt::MouseEvent&) { _closeBtn(); }, life_.token());
    cm.addEventListener(
        in->clip("tw_btn"), [this](rt::MouseEvent&) { _twBtn(); }, life_.token());
}

void ShareNotice_pop::removeEvents() {
    if (main && main->myClickManager) main->myClickManager->removeEventListenerAll(this);
}

void ShareNotice_pop::_closeBtn() {
    // A tap during the opening is kept in `closeFlg` and waits there until `statusFlg` is 2.
    if (startFlg == 0 || closeFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    closeFlg = 1;
}

void ShareNotice_pop::_twBtn() {
    if (startFlg == 0 || !main) return;
    if (main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK);
    if (main->mainShori && main->mainShori->share) {
        // Without a bitmap master the text is passed on with a null picture.
        auto picture = main->bitmapDataMaster ? main->bitmapDataMaster->getSnsImage() : nullptr;
        main->mainShori->share->_send_for_image(tw_string, picture);
    }
}

void ShareNotice_pop::ad_start() {
    if (adFlg == 1) return;
    adFlg = 1;
    if (sinsaCheck && main && main->adManager) {
        main->adManager->showRectan(_dialog->clip("rect_450").get());
        _dialog->clip("_in")->clip("_waku")->setVisible(true);
    }
}

void ShareNotice_pop::ad_stop() {
    // An animated close comes here twice, from `play_loop` and from `_stop`; `adFlg` lets only the
    // first call reach the ad manager.
    if (adFlg == 0) return;
    adFlg = 0;
    if (main && main->adManager) main->adManager->closeRectan();
}

void ShareNotice_pop::play_loop() {
    if (startFlg == 0) return;
    Base_pop::play_loop();
    // The opening ends one frame before the closing part: with "closeFrame" at frame 20, from
    // frame 19 on. The `>=` still catches it if a step skips that frame.
    if (statusFlg == 1 && _dialog->currentFrame() >= _dialog->frameOfLabel("closeFrame") - 1) {
        statusFlg = 2;
        ad_start();
    }
    if (statusFlg != 2) return;
    // After a tap during the opening this runs in the same step as `ad_start`, so the ad is taken
    // down again at once.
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

void ShareNotice_pop::_stop() {
    closeFlg = 0;
    endFlg = 1;
    removeEvents();
    to_stop();
    ad_stop();
    auto in = _dialog->clip("_in");
    // `playOpening` started `_in` separately from `_dialog`, so it is stopped separately too.
    in->stop();
    if (stopContent_) in->clip(content_)->stop();
}

void ShareNotice_pop::_remove() {
    _stop();
    removeEvents();
    Base_pop::_remove();
}

}  // namespace city
