#include "scene/GameScene.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "field/BitmapDataMaster.h"
#include "field/CityField.h"
#include "field/xd/MyMultiDraggable.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clock.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {
rt::ClipInit sceneArt() {
    auto lib = rt::ClipLibrary::current();
    return lib ? lib->initFor(GameScene::CLASS_NAME) : rt::ClipInit{};
}
}  // namespace

GameScene::GameScene() : rt::MovieClip(sceneArt()) {
    Main* app = Main::getInstance();
    if (app && app->bitmapDataMaster) app->bitmapDataMaster->resetUseFlgs();
    haikei = std::dynamic_pointer_cast<rt::MovieClip>(findChild("haikei"));
    if (!haikei) {  // without the art the field still gets its layer
        haikei = std::make_shared<rt::MovieClip>();
        haikei->setName("haikei");
        addChild(haikei);
    }
    if (auto bg = haikei->findChild("bg")) bg->setCacheAsBitmap(true);

    myField = std::make_shared<CityField>();
    haikei->addChild(myField);
    myField->setX(320);
    myField->setY(1200);
    if (app && app->savedata) myField->setFieldLv(app->savedata->FIELD_LV);
    myField->reloadViewFieldData(true);
    shichoCell = myField->shichoCell;
    myField->setMouseEnabled(false);  // its cells stay touch targets
}

GameScene::~GameScene() {
    unregisterLoop();
    if (zoomHandler) zoomHandler->_remove();
}

void GameScene::registerLoop() {
    if (!loopId_)
        loopId_ = addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { play_loop(); }, 0, false, life_.token());
}

void GameScene::unregisterLoop() {
    if (loopId_) removeEventListener(loopId_);
    loopId_ = 0;
}

void GameScene::playMusic() {
    Main* app = Main::getInstance();
    if (!app || !app->soundMaster) return;
    const int bgmNo = app->system_so ? app->system_so->data.get("bgmNo").toInt() : 0;
    app->soundMaster->playGameBGM(bgmNo);
}

namespace {
Savedata* gameState() {
    Main* app = Main::getInstance();
    return app ? app->savedata.get() : nullptr;
}
}  // namespace

void GameScene::_start() {
    // The visible band of the field between the HUD bars; a tall screen shows more at both ends.
    const double d =
        Main::getInstance() && Main::getInstance()->pro ? Main::getInstance()->pro->displayDifferHeight : 0;
    const int top = static_cast<int>(150 - d / 2), bottom = static_cast<int>(760 + d / 2);
    if (myField && !zoomHandler) {
        zoomHandler = std::make_unique<MyMultiDraggable>(myField, haikei);
        zoomHandler->setViewArea(top, bottom, 0, 640);
        zoomHandler->isOverMovingBoundAnimation = false;
        zoomHandler->setScaleLimit(0.6, 3);
        zoomHandler->_start();
    }
    Savedata* sd = gameState();
    if (sd && sd->chudanFlg == 1) sd->_active();
    playMusic();
    registerLoop();
    if (sd) {
        sd->checkLoginBonus();
        missionCheckFlg = 1;
    }
}

void GameScene::_chudan() {
    if (Savedata* sd = gameState()) sd->_chudan();
    unregisterLoop();
}

void GameScene::_active() {
    if (Savedata* sd = gameState()) sd->_active();
    registerLoop();
}

void GameScene::_fukki() {
    playMusic();
    registerLoop();
}

void GameScene::play_loop() {
    Savedata* sd = gameState();
    if (!sd) return;
    ++frameCount_;
    // While the static interstitial is up, the city keeps earning only for as long as the offline cap.
    Main* app = Main::getInstance();
    const bool interUp = app && app->adManager && app->adManager->isShownInterAdMC();
    if (!interUp) {
        interShownSinceMs_ = -1;
    } else if (interShownSinceMs_ < 0) {
        interShownSinceMs_ = rt::getTimer();
    }
    const bool tick = !interUp || (rt::getTimer() - interShownSinceMs_) / 1000 < sd->getMaxHouchiSec();
    if (tick && sd->play_loop()) missionCheckFlg = 1;
    if (interUp) return;

    busy = my_loop();
    if (zoomHandler) zoomHandler->flgReset();
    commitFieldChange(*sd);
    serveGameStateFlags(*sd);
    if (frameCount_ % LOGIN_CHECK_FRAMES == 0 && sd->checkLoginBonus()) missionCheckFlg = 1;
    if (myField) {  // the tapped cell is a latch of this frame only
        myField->touchX = 0;
        myField->touchY = 0;
    }
}

bool GameScene::my_loop() {
    Main* app = Main::getInstance();
    if (app && app->adManager && (app->adManager->isShownInterAdMC() || app->adManager->isPlayingVideoAd()))
        return true;
    if (MODE == MODE_FIELD) return MODE_FIELD_LOOP();
    return false;
}

bool GameScene::MODE_FIELD_LOOP() {
    if (!myField) return false;
    bool moved = false;
    if (zoomHandler) {
        zoomHandler->play_loop();
        moved = zoomHandler->isMove() || zoomHandler->isZoom();
    }
    myField->field_touch_check_loop();
    // Building sprites hold still while the player pans or zooms.
    myField->play_loop(moved);
    if (myField->updateFlg == 1) {  // the field completed a construction by itself
        myField->updateFlg = 0;
        fieldUpDataFlg = 1;
        return true;
    }
    return false;
}

void GameScene::commitFieldChange(Savedata& sd) {
    if (fieldUpDataFlg != 1) return;
    fieldUpDataFlg = 0;
    sd.writeFieldData();
    sd._save("フィールドオブジェクト情報を更新しました");
    if (myField) {
        myField->reloadViewFieldData();
        myField->stopAllRED();
        shichoCell = myField->shichoCell;
    }
    missionCheckFlg = 1;
}

void GameScene::serveGameStateFlags(Savedata& sd) {
    // A mission check requested on an earlier frame is served now; the count of claimable missions
    // is kept so that the mission notice can open when it grows.
    if (missionCheckFlg == 1) {
        missionCheckFlg = 0;
        lastMissionCount_ = sd.calcMissionCheck();
    }
    if (sd.newRecordBaisokuLv != 0) {
        sd.setExpBaisokuMaxLv(sd.newRecordBaisokuLv);
        sd._save("newRecordBaisoku");
        sd.newRecordBaisokuLv = 0;
    }
}

void GameScene::_remove() {
    unregisterLoop();
    Main* app = Main::getInstance();
    if (!app) return;
    if (app->myClickManager) app->myClickManager->removeEventListenerAll(this);
    if (app->adManager) app->adManager->closeAllAdsAndJisha();
    if (app->soundMaster) app->soundMaster->stopBGM();
}

void GameScene::_delete() {
    if (zoomHandler) {
        zoomHandler->_stop();
        zoomHandler->_remove();
        zoomHandler.reset();
    }
    if (myField) {
        myField->_remove();
        if (myField->parent()) myField->parent()->removeChild(myField.get());
        myField.reset();
    }
    shichoCell.reset();
    Main* app = Main::getInstance();
    if (app && app->bitmapDataMaster) app->bitmapDataMaster->disposeNotUseCache();
}

}  // namespace city
