#include "scene/GameScene.h"

// Airships, button zoom, camera glide and event news: stand-ins until they are built.

namespace city {

void GameScene::airshipSpawn_loop() {}
void GameScene::airship_loop() {}
void GameScene::toAirshipStart(int) {}
void GameScene::_touchShip(rt::MouseEvent&) {}
void GameScene::airshipReward() {}
void GameScene::toAutoZoom(double) {}
void GameScene::autoZoom_loop() {}
void GameScene::setMoveAssist(int, int, double) {}
void GameScene::moveAssist_loop() {}
void GameScene::toSpecialNews(const std::string&) {}

}  // namespace city
