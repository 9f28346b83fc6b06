#include <cstdint>

#include "app/Main.h"
#include "app/MyUtil.h"
#include "app/TextReplace.h"
#include "menus/CategolyMenu.h"
#include "menus/Skip_pop.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/RtLog.h"
#include "runtime/TextField.h"
#include "scene/Festival_Layer.h"
#include "scene/GameScene.h"
#include "sound/SoundMaster.h"

// The festival: the cool-down and its countdown, the festival and standby buttons with the skip
// offer, the skip dialog's answer, and the festival mode that runs the festival layer.

namespace city {

void GameScene::registerFestivalArt() {
    Festival_Layer::registerArt();
}

void GameScene::bindFestivalLayer() {
    festivalLayer = std::dynamic_pointer_cast<Festival_Layer>(findChild("festivalLayer"));
    if (!festivalLayer) {
        rt::logError("GameScene: the art has no festival layer \"festivalLayer\"; festivals cannot start");
        return;
    }
    // Built shown by the art; it waits hidden and parked until a festival starts.
    festivalLayer->to_stop();
}

bool GameScene::checkFesStatus() {
    if (festaStandbyCompFlg == 1) return true;
    if (!savedata) return false;
    const auto elapsed = static_cast<int64_t>((savedata->now - savedata->getFestaUseTimeStamp()) / 1000);
    if (elapsed >= Pro::FESTA_COOLING_SEC) {
        festaStandbyCompFlg = 1;
        if (fes_btn) fes_btn->gotoAndPlay("openFrame");
        return true;
    }
    // A clock set back lengthens the wait; the countdown shows the minutes within the hour.
    const int64_t left = Pro::FESTA_COOLING_SEC - elapsed;
    const int remaining = left > INT32_MAX ? INT32_MAX : static_cast<int>(left);
    if (remaining != memento_nokori_sec) {
        memento_nokori_sec = remaining;
        if (!fes_timeRp1 && fes_standby_btn)
            fes_timeRp1 = std::make_unique<TextReplace>(fes_standby_btn->textField("skip_btn.nokori_txt"));
        if (fes_timeRp1) {
            const auto t = MyUtil::secToArray(remaining);
            // A whole hour left (the second after a festival) reads 60:00, not 00:00; beyond an hour
            // only the minutes within the hour show.
            const bool wholeHour = remaining == Pro::FESTA_COOLING_SEC;
            fes_timeRp1->replace({{"MM", wholeHour ? std::string("60") : t[1]}, {"SS", t[2]}});
        }
    }
    return false;
}

void GameScene::fes_btn_statsCheck() {
    if (!fes_btn || !fes_standby_btn) return;
    if (categolyMenu && categolyMenu->startFlg == 1) {
        if (fesBtnVisFlg != 0) {
            for (auto* b : {fes_btn.get(), fes_standby_btn.get()}) {
                b->gotoAndPlay("closeFrame");
                b->setVisible(false);
            }
            fesBtnVisFlg = 0;
            // The skip offer goes with its bubble: a later tap opens the offer again, not the dialog.
            fesCoolSkipFlg = 0;
            fesAutoCloseCnt = 0;
        }
        return;
    }
    if (festaStandbyCompFlg == 1) {
        if (fesBtnVisFlg != 1) {
            fesBtnVisFlg = 1;
            fes_standby_btn->setVisible(false);
            fes_btn->setVisible(true);
            fes_btn->gotoAndPlay("openFrame");
        }
    } else if (fesBtnVisFlg != 2) {
        fesBtnVisFlg = 2;
        fes_standby_btn->setVisible(true);
        fes_btn->setVisible(false);
    }
}

void GameScene::_fes_btn(rt::MouseEvent&) {
    if (busy || festaStandbyCompFlg != 1 || fesBtnVisFlg == 0 || festaFlg != 0) return;
    festaFlg = 1;
}

void GameScene::_fes_standby_btn(rt::MouseEvent&) {
    if (festaStandbyCompFlg == 1 || fesBtnVisFlg == 0 || fes_stb_btnFlg != 0) return;
    fes_stb_btnFlg = 1;
}

bool GameScene::fesStandby_loop() {
    if (fesCoolSkipFlg == 0) {
        if (fes_stb_btnFlg == 1) {
            fes_stb_btnFlg = 0;
            checkFesStatus();
            fesCoolSkipFlg = 1;
            if (fes_standby_btn) fes_standby_btn->gotoAndPlay("openFrame");
        }
        return false;
    }
    if (fes_stb_btnFlg == 1) {
        fes_stb_btnFlg = 0;
        callSkipPop();
        if (fes_standby_btn) fes_standby_btn->gotoAndPlay("closeFrame");
        fesAutoCloseCnt = 0;
        fesCoolSkipFlg = 0;
        return true;
    }
    if (++fesAutoCloseCnt >= 3 * Pro::FRAME_RATE) {
        fesAutoCloseCnt = 0;
        fesCoolSkipFlg = 0;
        if (fes_standby_btn) fes_standby_btn->gotoAndPlay("closeFrame");
    }
    return false;
}

bool GameScene::fesSkip_loop() {
    if (!skip_pop) return false;
    skip_pop->play_loop();
    if (skip_pop->startFlg == 1) return true;
    if (skip_pop->yesFlg == 1) {
        skip_pop->yesFlg = 0;
        // The wait can end while the dialog is open: then there is nothing left to pay for.
        if (savedata && !checkFesStatus()) {
            if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CASHER);
            savedata->setFestaUseTimeStamp(0);
            savedata->setFestaCoolSkipUseTimeStamp(savedata->now);
            savedata->gem(savedata->gem() - Pro::FESTA_SKIP_COST);
            savedata->_save("フェスタの待ち時間をスキップした");
            playUSETICKETMC();
        }
    }
    if (skip_pop->dougaViewFlg == 1) {
        skip_pop->dougaViewFlg = 0;
        douga_viewFlg = 1;
    }
    return false;
}

void GameScene::toFestival() {
    if (!festivalLayer) return;
    if (interfaces) interfaces->setVisible(false);
    if (haikei) haikei->setVisible(true);
    festivalLayer->_start();
    MODE = MODE_FESTA;
    if (main && main->soundMaster) {
        main->soundMaster->stopBGM();
        main->soundMaster->playBGM(SoundMaster::BGM_FESTA);
    }
}

bool GameScene::MODE_FESTA_LOOP() {
    if (!festivalLayer) return true;
    festivalLayer->play_loop();
    if (festivalLayer->startFlg == 1) return true;
    if (festivalLayer->endFlg == 1) {
        festivalLayer->endFlg = 0;
        festaStandbyCompFlg = 0;
        if (savedata) savedata->setFestaUseTimeStamp(savedata->now);
        fesCoolSkipFlg = 0;
        if (fes_standby_btn) fes_standby_btn->gotoAndStop(fes_standby_btn->totalFrames());
        // Paid without saving: the next save (auto-save or pause) stores it with the stamp and count.
        if (savedata) savedata->money(savedata->money() + festivalLayer->BONUS_RESULT);
        if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CASHER);
        toField();
        // The skip offer opens by itself and closes again unless tapped.
        fesCoolSkipFlg = 1;
        if (fes_standby_btn) fes_standby_btn->gotoAndPlay("openFrame");
        checkFesStatus();
    }
    return true;
}

}  // namespace city
