#include "scene/GameScene.h"

// Pop-up queue: stand-ins until the queue is built.

namespace city {

bool GameScene::pop_loop() {
    return false;
}
bool GameScene::popUpOpenCheck() {
    return false;
}
void GameScene::callExtendPop(int) {}
void GameScene::callHouchiPop(double, double, double, double, bool) {}
void GameScene::callLinePop() {}
void GameScene::callSkipPop() {}
void GameScene::callGetPop(int, int) {}
void GameScene::callNewRecoPop(double, double) {}
void GameScene::callHowtoPop() {}
void GameScene::callKakuninPop() {}
void GameScene::callTelMenu() {}
void GameScene::callNoticePop() {}
void GameScene::callRewardPop() {}
void GameScene::callMissionPop() {}
void GameScene::callLvupPop(int) {}
void GameScene::callCheckPop(double, double, double, double, int) {}

}  // namespace city
