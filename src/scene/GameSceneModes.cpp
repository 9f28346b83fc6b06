#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "field/BitmapDataMaster.h"
#include "field/CityField.h"
#include "field/xd/MyMultiDraggable.h"
#include "rules/Savedata.h"
#include "scene/GameScene.h"
#include "sound/SoundMaster.h"

namespace city {

void GameScene::toList() {}
void GameScene::toField() {}
bool GameScene::exchange_loop() {
    return false;
}

void GameScene::addEvents() {
    registerLoop();
    listenGem();
}

void GameScene::_taiki() {
    unregisterLoop();
}

void GameScene::_fukki() {
    if (main && main->soundMaster && savedata) main->soundMaster->playGameBGM(savedata->getBgmNo());
    addEvents();
}

void GameScene::_chudan() {
    if (savedata) savedata->_chudan();
    unregisterLoop();
}

void GameScene::_active() {
    if (savedata) savedata->_active();
    registerLoop();
}

void GameScene::_remove() {
    unregisterLoop();
    if (!main) return;
    if (main->myClickManager) main->myClickManager->removeEventListenerAll(this);
    if (main->adManager) main->adManager->closeAllAdsAndJisha();
    if (main->soundMaster) main->soundMaster->stopBGM();
    unlistenGem();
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
    if (main && main->bitmapDataMaster) main->bitmapDataMaster->disposeNotUseCache();
}

}  // namespace city
