#include "scene/GameScene.h"

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "rules/Savedata.h"
#include "runtime/Clock.h"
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

namespace {
Savedata* gameState() {
    Main* app = Main::getInstance();
    return app ? app->savedata.get() : nullptr;
}
}  // namespace

void GameScene::_start() {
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

    serveGameStateFlags(*sd);
    if (frameCount_ % LOGIN_CHECK_FRAMES == 0 && sd->checkLoginBonus()) missionCheckFlg = 1;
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

}  // namespace city
