#include "scene/GameScene.h"

namespace city {

void GameScene::cloud_loop() {}
void GameScene::news_loop() {}
void GameScene::randomNews_loop() {}
void GameScene::showNewsLine(const std::string&) {}
void GameScene::closeNewsLine() {}

}  // namespace city
