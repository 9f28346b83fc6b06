#include "scene/GameScene.h"

// Tutorial: stand-ins until the tutorial is built.

namespace city {

void GameScene::createTutorialLayer() {}
void GameScene::startTutorial() {}
bool GameScene::tutorial_loop() {
    return false;
}

}  // namespace city
