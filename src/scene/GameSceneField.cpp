/*
 * Advances the field mode by one frame at a time and serves the requests that come from the
 * catalogue, the cell menu and the building list. MODE_FIELD_LOOP runs its steps in a fixed order,
 * and a step that takes the frame returns true, which leaves the remaining steps for a later
 * frame. Requests arrive as flags and target cells that are reset as they are served. The
 * catalogue, the cell menu and a pending move share the same field, so starting one usually closes
 * or cancels another. Cell coordinates count from 1, with 0 meaning no cell, and grid lookups take
 * the row before the column.
 */
#include <cmath>

#include "ads/VideoAdResult.h"
#include "app/Main.h"
#include "field/CellMC.h"
#include "field/CityField.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/List_pop.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "scene/GameScene.h"
#include "sound/SoundMaster.h"

// Field and list mode: the field step in its fixed order, taps on the mayor's house and on buildings,
// the build catalogue's opening and results, the cell menu and the building list's requests.

namespace city {

namespace {
// A missing clip is skipped, so callers can pass optional art without testing it first.
void playFrom(const std::shared_ptr<rt::MovieClip>& clip, const char* label) {
    if (clip) clip->gotoAndPlay(label);
}
void showAndPlay(const std::shared_ptr<rt::MovieClip>& clip) {
    if (!clip) return;
    clip->setVisible(true);
    clip->play();
}
void hideAndStop(const std::shared_ptr<rt::MovieClip>& clip) {
    if (!clip) return;
    clip->setVisible(false);
    clip->stop();
}
}  // namespace

void GameScene::playSE(const char* name) {
    if (main && main->soundMaster) main->soundMaster->playSE(name);
}

// Both target coordinates at 0 mean that no move is pending, so this can be called before any mode
// change and does nothing when there is nothing to cancel.
void GameScene::cancelMove() {
    if (idouTargetX != 0 || idouTargetY != 0) toIdouCancel();
}

// True means a step took the frame; false means the sequence ran through, stopped at the open
// catalogue, or had no save data or field to work on. The steps below use savedata and myField
// without testing them again.
bool GameScene::MODE_FIELD_LOOP() {
    if (!savedata || !myField) return false;
    // City level-up: the ceremony comes before any other field work.
    if (savedata->cityLvupFlg == 1) {
        // Cleared before the ceremony is called, so one level-up raises it once.
        savedata->cityLvupFlg = 0;
        callLvupPop(savedata->CITY_LV);
        return true;
    }
    airshipSpawn_loop();
    autoZoom_loop();
    const bool destructView = cell_menu && cell_menu->isViewDestructMenu();
    // Comes before the handler's own step, so the movement read from it below already reflects the
    // shutdown.
    if (zoomHandler && (moveAssistFlg != 0 || destructView)) zoomHandler->shutdown();
    // Kept for the rest of the frame: movement closes the cell menu unless its destruct view
    // shows, and it also makes the field step run with hold set.
    bool moved = false;
    if (zoomHandler) {
        zoomHandler->play_loop();
        moved = zoomHandler->isMove() || zoomHandler->isZoom();
    }
    // Camera glide: its steps and closing step take the frame; the next frame opens the menu.
    if (moveAssistFlg == 1) {
        moveAssist_loop();
        return true;
    }
    // State 2 follows a finished glide. The glide of the view button sets no menu cell, so it ends
    // here with both values at 0 and opens nothing.
    if (moveAssistFlg == 2) {
        moveAssistFlg = 0;
        if (menuStartX != 0 && menuStartY != 0) toOpenCellMenu(menuStartY, menuStartX);
        menuStartX = 0;
        menuStartY = 0;
        return true;
    }
    // A zoom request made during an automatic zoom stays latched until that zoom ends.
    if (buttonZoomFlg != 0 && autoZoomFlg == 0) {
        playSE(SoundMaster::SE_PAPER);
        // Rounding to hundredths first keeps binary noise from building up over repeated presses:
        // 1.2999999999999998 becomes 1.3, and the plus button then asks for 1.5.
        const double s = std::round(myField->scaleX() * 100) / 100;
        const double next = buttonZoomFlg == 1 ? s + 0.2 : s - 0.2;
        buttonZoomFlg = 0;
        toAutoZoom(next);
    }
    myField->field_touch_check_loop();
    if (edit_loop()) return true;
    const bool catalogueOpen = categolyMenu && categolyMenu->startFlg == 1;
    // A tap on the mayor's house makes fieldTap return false, so the frame goes on; a tap on
    // another building returns true and ends it.
    if (myField->touchX != 0 && myField->touchY != 0 && !catalogueOpen && fieldTap()) return true;
    if (CELL_MENU_LOOP()) return true;
    if (moved && !(cell_menu && cell_menu->isViewDestructMenu())) toCellMenuClose();
    if (categolyMenu) categolyMenu->play_loop();
    // The second test keeps a latched category from starting the catalogue again while it is
    // already open.
    if (categolyMenuFlg != 0 && viewCategolyFlg == 0) openCategolyMenu(categolyMenuFlg);
    if (putObjFlg != 0 && writePutObject()) return true;
    setti_btn_statusReload();
    // The list button hides while the catalogue is open or placements are pending.
    if (viewCategolyFlg != 0 || writingFlg != 0) {
        // changeVisFlg remembers which animation was played last, so each label starts once per
        // change instead of restarting every frame.
        if (changeVisFlg == 0) {
            changeVisFlg = 1;
            playFrom(list_btn, "closeFrame");
        }
    } else if (changeVisFlg == 1) {
        changeVisFlg = 0;
        playFrom(list_btn, "openFrame");
    }
    const int st = EDIT_STATUS();
    const bool hold = moved || writingFlg != 0 || st == EDIT_PUT || st == EDIT_SELECT_PATTERN || st == EDIT_LOCK;
    myField->play_loop(hold);
    airship_loop();
    if (touchAirShipFlg != 0) airshipReward();
    if (myField->updateFlg == 1) {  // the field completed a construction by itself
        myField->updateFlg = 0;
        fieldUpDataFlg = 1;
        return true;
    }
    if (viewCategolyFlg != 0) categolyMenuResults();
    // Tested again because categolyMenuResults may just have closed the catalogue; the field then
    // turns light in the same frame.
    if (viewCategolyFlg != 0) {
        myField->toExistDark();
        toCellMenuClose();
    } else {
        myField->toExistLight();
    }
    const bool moving = idouTargetX != 0 && idouTargetY != 0;
    // The placement guide stays up during a pending placement or a move. The visibility test
    // limits the hiding to the one frame where it is still shown.
    if (viewCategolyFlg == 0 && writingFlg == 0 && !moving && haichiMC && haichiMC->visible()) hideAndStop(haichiMC);
    // The flag keeps its value here, and _tel_btn accepts a tap only at 0, so further taps on the
    // phone have no effect meanwhile.
    if (telTapFlg == 2) {
        playSE(SoundMaster::SE_RECEIVE);
        if (tel_btn)
            if (auto receiver = tel_btn->clip("_anim._in")) receiver->gotoAndPlay("upFrame");
        if (help_fukidashiMC) {
            help_fukidashiMC->gotoAndPlay(2);
            help_fukidashiMC->setVisible(true);
        }
        fukidashiStatusFlg = 1;
        toCellMenuClose();
        return true;
    }
    // The centre cell serves as both row and column, and the glide goes to a fixed scale, unlike a
    // building tap, which keeps the current zoom.
    if (view_defFlg == 1) {
        view_defFlg = 0;
        toCellMenuClose();
        setMoveAssist(savedata->CENTER_CELL, savedata->CENTER_CELL, view_center_scale);
        return true;
    }
    if (decideFlg == 1) {
        playSE(SoundMaster::SE_CLICK);
        decideFlg = 0;
        callCheckPop(totalSettiCost, totalSettiIncome, totalSettiJinkou, totalSettiHyouban,
                     static_cast<int>(totalSettiTicket));
        return true;
    }
    if (setti_cancelFlg == 1) {
        toSettiCancel();
        setti_cancelFlg = 0;
        return true;
    }
    if (kaihouCheck_loop()) return true;
    // With the catalogue open the step ends here, so list and festival requests stay latched and
    // are served after it closes.
    if (viewCategolyFlg != 0) return false;
    // True means the skip dialog has just been called, so the list and festival requests wait.
    if (fesStandby_loop()) return true;
    // Leaving the field ends a move: its ghost and hidden footprint must not outlive the field mode.
    if (listFlg == 1) {
        playSE(SoundMaster::SE_CLICK);
        listFlg = 0;
        cancelMove();
        toList();
        return true;
    }
    if (festaFlg == 1) {
        festaFlg = 0;
        cancelMove();
        toFestival();
        return true;
    }
    // News is reached only on a frame that no earlier step took and with the catalogue closed.
    randomNews_loop();
    return false;
}

// Returns true when a building used the tap, either by completing it or by starting a glide
// towards it. An empty cell or the mayor's house returns false, and a menu left open is closed in
// each of these cases.
bool GameScene::fieldTap() {
    const int tx = myField->touchX, ty = myField->touchY;
    CellData* cell = FIELD_DB ? FIELD_DB->at(ty, tx) : nullptr;
    if (!cell) return false;
    if (zoomHandler) zoomHandler->moment_clear();
    const auto& view = myField->getCellObject(ty, tx);
    if (view) view->playTouchAnimation();
    const int categoly = cell->categoly();
    if (categoly == 99) {  // the mayor's house pays one tap
        toCellMenuClose();
        playSE(SoundMaster::SE_COIN);
        if (view) view->playTouchAnimation();
        // TAP_VALUE is the scene's copy of the house value, refreshed by fieldspec_reload; with
        // 1000 in hand and a value of 5, one tap leaves 1005.
        savedata->money(savedata->money() + TAP_VALUE);
        savedata->tapCount(savedata->tapCount() + 1);
        savedata->setArchiveTapCount();
        missionCheckFlg = 1;
        if (view) playTappingEffect(*view);
        return false;
    }
    toCellMenuClose();
    if (categoly == 0) return false;
    // A nonzero time stamp with no seconds left is a construction waiting to be completed, and the
    // tap does so. Buildings still in progress and finished ones both go to the cell menu instead.
    if (cell->TimeStamp() != 0 && cell->getNokoriSec() <= 0) {
        playSE(SoundMaster::SE_FIREWORK);
        toCompleteCell(ty, tx);
        myField->playBalloon(ty, tx);
    } else {
        setMoveAssist(ty, tx, myField->scaleX());
        // The menu does not open here: MODE_FIELD_LOOP reads this cell when the glide reaches
        // state 2.
        menuStartX = tx;
        menuStartY = ty;
    }
    return true;
}

// The effects are used in turn, so quick taps overlap instead of cutting each other off. With a
// pool of 5 the index runs 3, 4, 0, 1, and the oldest effect is restarted once the pool wraps.
void GameScene::playTappingEffect(const rt::DisplayObject& at) {
    tappingItr = (tappingItr + 1) % TAPPING_OBJ_NUM;
    if (tappingItr >= static_cast<int>(tappingMCs.size()) || !tappingMCs[tappingItr]) return;
    auto& effect = *tappingMCs[tappingItr];
    // Bounds are taken in the scene's own coordinates, so the effect lands on the building's
    // centre at any zoom or scroll: x 100 and width 40 give 120.
    const rt::Rectangle r = at.getBounds(this);
    effect.gotoAndPlay(1);
    effect.setVisible(true);
    effect.setX(r.x + r.width / 2);
    effect.setY(r.y + r.height / 2);
}

void GameScene::openCategolyMenu(int categoly) {
    cancelMove();
    playSE(SoundMaster::SE_CLICK);
    playFrom(footer, "closeFrame");
    playFrom(tel_btn, "closeFrame");
    playFrom(categoly_menu, "openFrame");
    if (categolyMenu) categolyMenu->_start(categoly);
    if (categoly_menu) categoly_menu->setVisible(true);
    // From here on the field step treats the catalogue as open, including the checks that follow
    // in this same frame.
    viewCategolyFlg = categoly;
    putCategolyNo = categoly;
    setEDIT_STATUS(EDIT_SELECT_PATTERN);
    showAndPlay(haichiMC);
    toCellMenuClose();
    tempParams();
}

// A chosen pattern is handled before a close request. If both arrive in one frame, the close wins
// and removes the preview that was just set.
void GameScene::categolyMenuResults() {
    if (!categolyMenu) return;
    if (categolyMenu->categolyPatternFlg != 0) {
        toCellMenuClose();
        putPatternNo = categolyMenu->categolyPatternFlg;
        // Unreleased patterns go to EDIT_LOCK, except in the special category, which gets EDIT_PUT
        // whether released or not.
        const bool locked = savedata->getObjectKaihouFlg(putCategolyNo, putPatternNo) == 0;
        setEDIT_STATUS(locked && putCategolyNo != Pro::CATEGOLY_SPECIAL ? EDIT_LOCK : EDIT_PUT);
        showAndPlay(haichiMC);
        myField->setPutTempObject(putCategolyNo, putPatternNo, 1);
        categolyMenu->categolyPatternFlg = 0;
        statusMC_reload();
    }
    if (categolyMenu->categolyMenuCloseFlg != 0) {
        putPatternNo = 0;
        putCategolyNo = 0;
        viewCategolyFlg = 0;
        playFrom(footer, "openFrame");
        playFrom(tel_btn, "openFrame");
        if (footer) footer->setVisible(true);
        setEDIT_STATUS(0);
        playFrom(categoly_menu, "closeFrame");
        categolyMenu->_stop();
        myField->setPutTempObject(0, 0, 0);
        hideAndStop(haichiMC);
    }
}

void GameScene::toOpenCellMenu(int celly, int cellx) {
    if (!cell_menu || !myField || !FIELD_DB) return;
    CellData* cell = FIELD_DB->at(celly, cellx);
    if (!cell) return;
    // With a menu already open, the earlier cell is looked up and its animation stopped before
    // _start is given the new cell.
    if (cell_menu->startFlg == 1) {
        const rt::Point p = cell_menu->getLoadCellPoint();
        if (const auto& shown = myField->getCellObject(static_cast<int>(p.y), static_cast<int>(p.x)))
            shown->stopSelectAnimation();
    }
    cell_menu->_start(celly, cellx);
    // Only a cell with no running time stamp gets the select animation; one under construction
    // does not.
    if (cell->TimeStamp() == 0)
        if (const auto& view = myField->getCellObject(celly, cellx)) view->playSelectAnimation();
    if (cell->categoly() == Pro::CATEGOLY_SPECIAL) playAroundRED(cell->pattern(), celly, cellx);
}

// Does nothing when no menu is open, so callers use it freely. It undoes both effects of
// toOpenCellMenu, the select animation and the red marks.
void GameScene::toCellMenuClose() {
    if (!cell_menu || cell_menu->startFlg != 1) return;
    const rt::Point p = cell_menu->getLoadCellPoint();
    if (myField)
        if (const auto& view = myField->getCellObject(static_cast<int>(p.y), static_cast<int>(p.x)))
            view->stopSelectAnimation();
    cell_menu->_stop();
    stopAllRED();
}

// Serves at most one request that takes the frame; a plain close falls through to the checks after
// it. The order of the tests therefore decides which request goes first.
bool GameScene::CELL_MENU_LOOP() {
    if (!cell_menu) return false;
    cell_menu->play_loop();
    if (cell_menu->closeFlg == 1) {
        cell_menu->closeFlg = 0;
        toCellMenuClose();
    }
    if (cell_menu->idouFlg == 1) {
        // An earlier move still waiting for its destination is ended before the new target
        // replaces it.
        if (myField->isIdouStandby()) myField->stopIdouTargetObject();
        cell_menu->idouFlg = 0;
        const rt::Point p = cell_menu->getLoadCellPoint();
        idouTargetX = static_cast<int>(p.x);
        idouTargetY = static_cast<int>(p.y);
        toCellMenuClose();
        myField->setIdouTargetObject(idouTargetY, idouTargetX);
        myField->reloadViewFieldData(true);
        // The guide asks for the destination while the move lasts.
        showAndPlay(haichiMC);
        if (auto in = std::dynamic_pointer_cast<rt::MovieClip>(haichiMC->findChild("_in")))
            if (in->frameOfLabel("moveFrame") != 0) in->gotoAndStop("moveFrame");
        return true;
    }
    // Moving on to another cell takes the same path as a tap: glide first, then the menu opens
    // from the saved cell.
    if (cell_menu->nextX != 0 && cell_menu->nextY != 0) {
        setMoveAssist(cell_menu->nextY, cell_menu->nextX, myField->scaleX());
        menuStartX = cell_menu->nextX;
        menuStartY = cell_menu->nextY;
        cell_menu->nextX = 0;
        cell_menu->nextY = 0;
        return true;
    }
    if (cell_menu->rankupFlg == 1) {
        cell_menu->rankupFlg = 0;
        const rt::Point p = cell_menu->getLoadCellPoint();
        toRankup(static_cast<int>(p.y), static_cast<int>(p.x));
        return true;
    }
    if (cell_menu->trushFlg == 1) {
        toCellMenuClose();
        cell_menu->trushFlg = 0;
        const rt::Point p = cell_menu->getLoadCellPoint();
        demolish(static_cast<int>(p.y), static_cast<int>(p.x), true);
        return true;
    }
    // Ending the frame here skips the rest of the field step, including the check that closes the
    // menu after movement.
    if (cell_menu->PUSHED_DESTRUCT_BUTTON) {
        cell_menu->PUSHED_DESTRUCT_BUTTON = false;
        return true;
    }
    // MODE_FIELD_LOOP made this test before the menu's step ran; repeating it covers a destruct
    // view that opens during that step.
    if (cell_menu->isViewDestructMenu() && zoomHandler) zoomHandler->shutdown();
    return false;
}

// One request is served per call, in the order rank-up, demolition, close; the others stay set for
// the next call.
bool GameScene::MODE_LIST_LOOP() {
    if (!list_pop) return false;
    if (list_pop->rankupFlg == 1) {
        list_pop->rankupFlg = 0;
        toRankup(list_pop->targetY, list_pop->targetX);
        return true;
    }
    if (list_pop->destructFlg == 1) {  // the field is off screen: no explosion, no sound
        list_pop->destructFlg = 0;
        toCellMenuClose();
        demolish(list_pop->targetY, list_pop->targetX, false);
        return true;
    }
    if (list_pop->willCloseFlg == 1) {
        // The value 2 marks the close as taken, so toField is not called again on the next frame.
        list_pop->willCloseFlg = 2;
        toField();
        return true;
    }
    return false;
}

// Clears one building and reports whether it did. The checks come before the first change, so a
// refused request leaves the field as it was.
bool GameScene::demolish(int celly, int cellx, bool withEffect) {
    const CellData* cell = FIELD_DB ? FIELD_DB->at(celly, cellx) : nullptr;
    if (!cell || !main || !main->pro) return false;
    // Only a building is cleared: an empty cell (category 0) or the mayor's house (99) has no kind table.
    const int categoly = cell->categoly();
    if (categoly < Pro::CATEGOLY_HOUSE || categoly > Pro::CATEGOLY_SPECIAL || cell->pattern() == 0) return false;
    const FieldObjectMasta* table = main->pro->getFieldObjectMasta(categoly);
    if (!table) return false;
    // Read before deleteCellData, because the size depends on the pattern still held by the cell.
    const int size = table->getObjectSizeY(cell->pattern());
    // A move of this same building is cancelled first, or its pending target would point at a
    // cleared cell.
    if (idouTargetX == cellx && idouTargetY == celly) toIdouCancel();
    deleteCellData(celly, cellx);
    fieldUpDataFlg = 1;
    if (withEffect) {
        myField->playExplosion(celly, cellx, size);
        playSE(size == 1 ? SoundMaster::SE_BREAK_1 : SoundMaster::SE_BREAK_2);
    }
    return true;
}

// Only a video watched to the end sets the flag; any other result leaves it untouched.
void GameScene::watchedVideo(const std::string& result) {
    if (result == VideoAdResult::FINISHED) watchedFlg = 1;
}

}  // namespace city
