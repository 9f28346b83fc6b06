#include "field/CityField.h"
#include "field/xd/MyMultiDraggable.h"
#include "scene/GameScene.h"

// Field and list mode: a stand-in that pans, zooms and steps the field until the field mode is built.

namespace city {

bool GameScene::MODE_FIELD_LOOP() {
    if (!myField) return false;
    bool moved = false;
    if (zoomHandler) {
        zoomHandler->play_loop();
        moved = zoomHandler->isMove() || zoomHandler->isZoom();
    }
    myField->field_touch_check_loop();
    myField->play_loop(moved);
    if (myField->updateFlg == 1) {  // the field completed a construction by itself
        myField->updateFlg = 0;
        fieldUpDataFlg = 1;
        return true;
    }
    return false;
}

bool GameScene::MODE_LIST_LOOP() {
    return false;
}
bool GameScene::CELL_MENU_LOOP() {
    return false;
}
void GameScene::toOpenCellMenu(int, int) {}
void GameScene::toCellMenuClose() {}
void GameScene::watchedVideo(const std::string&) {}

}  // namespace city
