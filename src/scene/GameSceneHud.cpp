#include "scene/GameScene.h"

namespace city {

void GameScene::_allReload() {}
void GameScene::fieldspec_reload() {}
void GameScene::lvstatus_reload() {}
void GameScene::header_reload() {}
void GameScene::douga_nokori_reload() {}
void GameScene::speedReload() {}
void GameScene::statusMC_loop() {}
void GameScene::percentage_check_loop() {}
void GameScene::gem_reload() {}
void GameScene::playUSETICKETMC() {}
void GameScene::toAUTOTAP(int) {}
void GameScene::resetTempData() {}
void GameScene::checkFieldLv() {}
bool GameScene::missionChecker() {
    return false;
}
bool GameScene::checkJinkouMission() {
    return false;
}
void GameScene::playNotifyMC() {}
void GameScene::stopNotifyMC() {}

void GameScene::_categoly_btn(rt::MouseEvent&) {}
void GameScene::_setti_btn(rt::MouseEvent&) {}
void GameScene::_setti_cancel_btn(rt::MouseEvent&) {}
void GameScene::_tel_btn(rt::MouseEvent&) {}
void GameScene::_view_btn(rt::MouseEvent&) {}
void GameScene::_douga_btn(rt::MouseEvent&) {}
void GameScene::_list_btn(rt::MouseEvent&) {}
void GameScene::_plus_btn(rt::MouseEvent&) {}
void GameScene::_minus_btn(rt::MouseEvent&) {}
void GameScene::_jisya_app_btn(rt::MouseEvent&) {}
void GameScene::_mission_btn(rt::MouseEvent&) {}
void GameScene::_news_shutdown(rt::MouseEvent&) {}

}  // namespace city
