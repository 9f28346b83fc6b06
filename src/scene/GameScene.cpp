#include "scene/GameScene.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/TextReplace.h"
#include "field/BitmapDataMaster.h"
#include "field/CellMC.h"
#include "field/CityField.h"
#include "field/CloudMC.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/List_pop.h"
#include "menus/LvStatusMC.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clock.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
rt::ClipInit sceneArt() {
    GameScene::registerArt();
    auto lib = rt::ClipLibrary::current();
    return lib ? lib->initFor(GameScene::CLASS_NAME) : rt::ClipInit{};
}
}  // namespace

void GameScene::registerArt() {
    static bool done = false;
    if (done) return;
    done = true;
    CategolyMenu::registerArt();
    CellMenu::registerArt();
    registerFestivalArt();
}

void GameScene::toCacheAsBitmap(rt::DisplayObject& target) {
    target.setCacheAsBitmap(true);
}

GameScene::GameScene() : rt::MovieClip(sceneArt()) {
    main = Main::getInstance();
    if (main) savedata = main->savedata.get();
    MODE = MODE_FIELD;
    if (main && main->bitmapDataMaster) main->bitmapDataMaster->resetUseFlgs();
    bindChildren();
    if (!haikei) {  // without the art the field still gets its layer
        haikei = std::make_shared<rt::MovieClip>();
        haikei->setName("haikei");
        addChild(haikei);
    }
    if (auto bg = haikei->findChild("bg")) toCacheAsBitmap(*bg);

    myField = std::make_shared<CityField>();
    haikei->addChild(myField);
    myField->setX(320);
    myField->setY(1200);
    if (savedata) myField->setFieldLv(savedata->FIELD_LV);
    myField->reloadViewFieldData(true);
    shichoCell = myField->shichoCell;
    myField->setMouseEnabled(false);  // its cells stay touch targets
}

GameScene::~GameScene() {
    unregisterLoop();
    unlistenGem();
    if (zoomHandler) zoomHandler->_remove();
}

void GameScene::bindChildren() {
    haikei = std::dynamic_pointer_cast<rt::MovieClip>(findChild("haikei"));
    bindFestivalLayer();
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

void GameScene::listenGem() {}
void GameScene::unlistenGem() {}

void GameScene::_start() {
    const double d = main && main->pro ? main->pro->displayDifferHeight : 0;
    const int top = static_cast<int>(150 - d / 2), bottom = static_cast<int>(760 + d / 2);
    if (myField && !zoomHandler) {
        zoomHandler = std::make_unique<MyMultiDraggable>(myField, haikei);
        zoomHandler->setViewArea(top, bottom, 0, 640);
        zoomHandler->isOverMovingBoundAnimation = false;
        zoomHandler->setScaleLimit(0.6, 3);
        zoomHandler->_start();
    }
    if (savedata && savedata->chudanFlg > 0) savedata->_active();
    if (main && main->soundMaster && savedata) main->soundMaster->playGameBGM(savedata->getBgmNo());
    addEvents();
    if (savedata) savedata->checkLoginBonus();
}

void GameScene::play_loop() {
    if (!savedata) return;
    busy = false;
    ++loginCheckCnt;
    const bool interUp = main && main->adManager && main->adManager->isShownInterAdMC();
    if (!interUp) {
        interAdStartTime = 0;
    } else {
        busy = true;
        if (interAdStartTime == 0) interAdStartTime = static_cast<double>(rt::getTimer());
    }
    const bool tick = interAdStartTime == 0 ||
                      static_cast<int64_t>((rt::getTimer() - interAdStartTime) / 1000) < savedata->getMaxHouchiSec();
    const bool changed = tick && savedata->play_loop();
    if (busy) {
        news_cnt = 0;
        return;
    }
    busy = my_loop();
    if (zoomHandler) zoomHandler->flgReset();
    commitFieldChange();
    if (changed) missionCheckFlg = 1;
    if (loginCheckCnt >= LOGIN_CHECK_SPAN) {
        loginCheckCnt = 0;
        if (savedata->checkLoginBonus()) missionCheckFlg = 1;
    }
    categolyMenuFlg = 0;
    telTapFlg = 0;
    if (myField) {
        myField->touchX = 0;
        myField->touchY = 0;
    }
}

void GameScene::commitFieldChange() {
    if (fieldUpDataFlg != 1) return;
    fieldUpDataFlg = 0;
    savedata->writeFieldData();
    savedata->_save("フィールドオブジェクト情報を更新しました");
    if (myField) myField->reloadViewFieldData();
    missionCheckFlg = 1;
}

bool GameScene::my_loop() {
    if (main && main->adManager && (main->adManager->isShownInterAdMC() || main->adManager->isPlayingVideoAd()))
        return true;
    if (pop_loop()) return true;
    if (popUpOpenCheck()) return true;
    if (exchange_loop()) return false;
    if (MODE == MODE_FIELD) return MODE_FIELD_LOOP();
    return false;
}

void GameScene::autoTap_loop() {}
void GameScene::reloadTAPVAL() {}

}  // namespace city
