#include "scene/GameScene.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "sound/SoundMaster.h"
#include "storage/BaseSharedObject.h"

namespace city {

GameScene::GameScene() = default;

GameScene::~GameScene() {
    unregisterLoop();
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

void GameScene::_start() {
    playMusic();
    registerLoop();
}

void GameScene::_fukki() {
    playMusic();
    registerLoop();
}

void GameScene::play_loop() {
    // The game state's economy tick, the field and the menus run here as they join the build.
}

void GameScene::_remove() {
    unregisterLoop();
    Main* app = Main::getInstance();
    if (!app) return;
    if (app->myClickManager) app->myClickManager->removeEventListenerAll(this);
    if (app->adManager) app->adManager->closeAllAdsAndJisha();
    if (app->soundMaster) app->soundMaster->stopBGM();
}

}  // namespace city
