#include "scene/GameScene.h"

// Festival: stand-ins until the festival is built.

namespace city {

void GameScene::registerFestivalArt() {}
void GameScene::bindFestivalLayer() {}
void GameScene::toFestival() {}
bool GameScene::MODE_FESTA_LOOP() {
    return true;
}
bool GameScene::checkFesStatus() {
    return false;
}
void GameScene::fes_btn_statsCheck() {}
bool GameScene::fesStandby_loop() {
    return false;
}
void GameScene::_fes_btn(rt::MouseEvent&) {}
void GameScene::_fes_standby_btn(rt::MouseEvent&) {}

}  // namespace city
