#include "scene/GameScene.h"

// Commit of pending placements and the placement switches: stand-ins until they are built.

namespace city {

void GameScene::writeFieldData() {}
void GameScene::checkUsingSpecials() {}
void GameScene::toFieldAllClear() {}
void GameScene::setti_btn_statusReload() {}
void GameScene::setticost_reload() {}

}  // namespace city
