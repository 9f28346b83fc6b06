#include "scene/GameScene.h"

// Construction editing: stand-ins until it is built.

namespace city {

bool GameScene::edit_loop() {
    return false;
}
bool GameScene::writePutObject() {
    return false;
}
void GameScene::toSettiCancel() {}
bool GameScene::kaihouCheck_loop() {
    return false;
}
void GameScene::tempParams() {}
void GameScene::statusMC_reload() {}
void GameScene::playAroundRED(int, int, int) {}
void GameScene::stopAllRED() {}
bool GameScene::checkCanPut(int, int, int, int, const CellData*) {
    return false;
}
void GameScene::deleteCellData(int, int) {}
void GameScene::toIdouCancel() {}
void GameScene::toRankup(int, int) {}
void GameScene::toCompleteCell(int, int) {}
bool GameScene::checkObjectKaihou() {
    return false;
}
void GameScene::setEDIT_STATUS(int value) {
    _EDIT_STATUS = value;
}

}  // namespace city
