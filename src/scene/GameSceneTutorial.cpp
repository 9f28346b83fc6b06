#include "app/Main.h"
#include "rules/Savedata.h"
#include "scene/GameScene.h"
#include "scene/TutorialLayer.h"
#include "sound/SoundMaster.h"

// The first-run tutorial: made at construction when the game state has not finished it, started by
// `_start`, stepped first in the pop-up queue; its end records it as done and opens the how-to.

namespace city {

void GameScene::createTutorialLayer() {
    if (tutorialLayer || !savedata || savedata->getTutorialFlg() != 0) return;
    tutorialLayer = TutorialLayer::create();
    addChild(tutorialLayer);
    tutorialFlg = 1;
}

void GameScene::startTutorial() {
    if (tutorialFlg != 1 || !tutorialLayer) return;
    setChildIndex(tutorialLayer.get(), numChildren() - 1);
    tutorialLayer->_start();
}

bool GameScene::tutorial_loop() {
    if (tutorialFlg != 1 || !tutorialLayer) return false;
    tutorialLayer->play_loop();
    if (tutorialLayer->startFlg == 1) return true;
    if (tutorialLayer->endFlg == 1) {
        tutorialLayer->endFlg = 0;
        tutorialFlg = 0;
        if (main && main->soundMaster && savedata) main->soundMaster->playGameBGM(savedata->getBgmNo());
        callHowtoPop();
        if (savedata) {
            savedata->setTutorialFlg(1);
            savedata->_save("チュートリアルが終了しました");
        }
    }
    return false;
}

}  // namespace city
