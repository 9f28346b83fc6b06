/*
 * Moves the game scene between the list screen and the city field, and takes it through its life
 * cycle of hooking up buttons, pausing, resuming and teardown. toList and toField place the layers
 * and raise excFlg, then exchange_loop shifts them left frame by frame until it snaps them to rest
 * and clears the flag. MODE changes as soon as a switch is asked for, so it already names the new
 * screen while the slide still runs. On the way out, _remove silences the scene and _delete then
 * releases its objects.
 */
#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "field/BitmapDataMaster.h"
#include "field/CityField.h"
#include "field/CloudMC.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/Check_pop.h"
#include "menus/Get_pop.h"
#include "menus/Houchi_pop.h"
#include "menus/Howto_pop.h"
#include "menus/Kakunin_pop.h"
#include "menus/LinePop.h"
#include "menus/List_pop.h"
#include "menus/LvStatusMC.h"
#include "menus/Lvup_pop.h"
#include "menus/Mission_pop.h"
#include "menus/NewRecord_pop.h"
#include "menus/Notice_pop.h"
#include "menus/Review_yudo_pop.h"
#include "menus/Skip_pop.h"
#include "rules/Savedata.h"
#include "scene/GameScene.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
/// Distance the list screen and the field slide, and the step of one frame.
constexpr double SLIDE_WIDTH = 740;
// A slide takes nine steps: after eight the incoming layer stands at 740 - 8 * 84 = 68, the ninth
// takes it to -16, and exchange_loop snaps it back to 0.
constexpr double SLIDE_STEP = 84;
}  // namespace

// Sets up the slide with the field at 0 and the list waiting one width to its right. The field's
// buttons go at once, while the list's own field_btn appears only when exchange_loop has finished.
void GameScene::toList() {
    if (list_pop) {
        list_pop->_start();
        list_pop->setX(SLIDE_WIDTH);
        list_pop->setY(0);
        reapplyVideoDim();  // the list screen registered its video button afresh
    }
    haikei->setX(0);
    haikei->setY(0);
    interfaces->setX(0);
    interfaces->setY(0);
    excFlg = 1;
    list_btn->gotoAndPlay("closeFrame");
    for (auto* b : {&view_btn, &plus_btn, &percentageMC, &minus_btn, &jisya_app_btn}) (*b)->setVisible(false);
    toCellMenuClose();
    MODE = MODE_LIST;
}

// Only a return from the list slides. From any other mode the layers stay where they are and are
// just made visible again.
void GameScene::toField() {
    if (MODE == MODE_LIST) {
        haikei->setX(SLIDE_WIDTH);
        haikei->setY(0);
        interfaces->setX(SLIDE_WIDTH);
        interfaces->setY(0);
        if (list_pop) {
            list_pop->setX(0);
            list_pop->setY(0);
        }
        excFlg = 2;
    }
    // Reads the mode being left, so it has to come before MODE is overwritten below; only the
    // festival needs the field music restarted.
    if (MODE == MODE_FESTA && main && main->soundMaster && savedata)
        main->soundMaster->playGameBGM(savedata->getBgmNo());
    interfaces->setVisible(true);
    haikei->setVisible(true);
    MODE = MODE_FIELD;
}

// True while a slide is under way. It gives false when idle and also on the frame that completes
// the slide, so callers see no extra busy frame.
bool GameScene::exchange_loop() {
    if (excFlg == 0) return false;
    auto step = [](rt::DisplayObject& o) { o.setX(o.x() - SLIDE_STEP); };
    if (list_pop) step(*list_pop);
    step(*haikei);
    step(*interfaces);
    // Without a list screen there is no position to wait for, and the field is put away on the
    // first step.
    if (excFlg == 1 && (!list_pop || list_pop->x() <= 0)) {
        if (list_pop) list_pop->setX(0);
        haikei->setX(-SLIDE_WIDTH);
        interfaces->setX(-SLIDE_WIDTH);
        haikei->setVisible(false);
        interfaces->setVisible(false);
        excFlg = 0;
        if (list_pop) {
            auto fieldBtn = list_pop->clip("field_btn");
            fieldBtn->gotoAndPlay("openFrame");
            fieldBtn->setVisible(true);
        }
        return false;
    }
    // haikei speaks for interfaces too: both started at the same x and take the same steps.
    if (excFlg == 2 && haikei->x() <= 0) {
        haikei->setX(0);
        interfaces->setX(0);
        if (list_pop) {
            // The list is stopped only here, once it has left the view, not when the slide begins.
            list_pop->setX(-SLIDE_WIDTH);
            list_pop->_stop();
        }
        excFlg = 0;
        for (auto* b : {&view_btn, &plus_btn, &percentageMC, &minus_btn, &jisya_app_btn}) (*b)->setVisible(true);
        list_btn->gotoAndPlay("openFrame");
        return false;
    }
    return true;
}

// Starts the loop and connects the buttons to their handlers. Without a click manager the
// listeners are skipped, but the loop, the gem listener and the mouse settings are still set up.
void GameScene::addEvents() {
    registerLoop();
    MyClickManager* clicks = main ? main->myClickManager.get() : nullptr;
    if (clicks) {
        // Each listener below carries this token, which ties it to the scene's life: the lambdas
        // hold a bare this and must not run after life_ is reset in _delete.
        const rt::LifeToken guard = life_.token();
        auto on = [&](const std::shared_ptr<rt::MovieClip>& obj, void (GameScene::*handler)(rt::MouseEvent&)) {
            clicks->addEventListener(
                obj, [this, handler](rt::MouseEvent& e) { (this->*handler)(e); }, guard);
        };
        on(tel_btn, &GameScene::_tel_btn);
        // The four category buttons share one handler, so each is given its number, 1 to 4, as a
        // key to be told apart.
        for (int i = 1; i <= 4; ++i) {
            auto btn = footer->clip("_in.categoly_btn" + std::to_string(i));
            on(btn, &GameScene::_categoly_btn);
            clicks->setKey(btn, i);
            btn->setMouseChildren(false);
        }
        on(list_btn, &GameScene::_list_btn);
        on(douga_btn, &GameScene::_douga_btn);
        on(setti_btn, &GameScene::_setti_btn);
        on(setti_cancel_btn, &GameScene::_setti_cancel_btn);
        on(view_btn, &GameScene::_view_btn);
        on(plus_btn, &GameScene::_plus_btn);
        on(minus_btn, &GameScene::_minus_btn);
        on(jisya_app_btn, &GameScene::_jisya_app_btn);
        if (lvStatusMC && lvStatusMC->_in) on(lvStatusMC->_in->clip("mission_btn"), &GameScene::_mission_btn);
        on(fes_btn, &GameScene::_fes_btn);
        on(fes_standby_btn, &GameScene::_fes_standby_btn);
        on(newsMC, &GameScene::_news_shutdown);
        clicks->setDownMeido(newsMC.get(), 0);
        newsMC->setMouseChildren(false);
    }
    footer->setMouseEnabled(false);
    footer->clip("_in")->setMouseEnabled(false);
    if (list_pop) list_pop->clip("douga_btn._btn")->setMouseChildren(false);
    listenGem();
    // The registration gave the video buttons the common brightness: put back the cooling dim.
    reapplyVideoDim();
}

// Standby halts the loop only. The listeners stay registered and no object is released.
void GameScene::_taiki() {
    unregisterLoop();
}

// Returns from standby: music and listeners come back first, then the views are reloaded, and last
// the missions are checked against the current state.
void GameScene::_fukki() {
    if (main && main->soundMaster && savedata) main->soundMaster->playGameBGM(savedata->getBgmNo());
    addEvents();
    _allReload();
    if (categolyMenu && categolyMenu->startFlg == 1) categolyMenu->_fukki();
    registerLoop();
    if (missionChecker()) {
        // Picked up by popUpOpenCheck, which opens the notice dialog on a later pass instead of
        // here.
        autoMissionViewFlg = 1;
        playNotifyMC();
    } else {
        stopNotifyMC();
    }
}

// Interruption and its counterpart _active inform the game state before they touch the loop;
// unlike _fukki, _active neither registers listeners nor reloads the views.
void GameScene::_chudan() {
    if (savedata) savedata->_chudan();
    unregisterLoop();
}

void GameScene::_active() {
    if (savedata) savedata->_active();
    registerLoop();
}

// Cuts the scene off from input, ads and sound but keeps its objects and pointers, because _delete
// still needs main to reach the image cache.
void GameScene::_remove() {
    unregisterLoop();
    if (main) {
        if (main->myClickManager) main->myClickManager->removeEventListenerAll(this);
        if (main->adManager) main->adManager->closeAllAdsAndJisha();
        if (main->soundMaster) {
            main->soundMaster->stopBGM();
            main->soundMaster->stopLoopSE();
        }
    }
    unlistenGem();
}

// Releases what the scene built. cell_menu is used without a test and must exist; the other
// members may be null, since pop-ups are created only on first use.
void GameScene::_delete() {
    if (zoomHandler) {
        zoomHandler->_stop();
        zoomHandler->_remove();
        zoomHandler.reset();
    }
    if (categolyMenu) categolyMenu->_remove();
    cell_menu->_remove();
    if (kakunin_pop) kakunin_pop->_remove();
    if (check_pop) check_pop->_remove();
    if (myField) {
        myField->_remove();
        // Detached while the pointer is still held; after the reset there would be nothing left to
        // pass to removeChild.
        if (myField->parent()) myField->parent()->removeChild(myField.get());
        myField.reset();
    }
    shichoCell.reset();
    if (lvStatusMC) lvStatusMC->_remove();
    if (houchi_pop) houchi_pop->_remove();
    if (lvup_pop) lvup_pop->_remove();
    if (list_pop) list_pop->_remove();
    if (mission_pop) mission_pop->_remove();
    if (notice_pop) notice_pop->_remove();
    if (get_pop) get_pop->_remove();
    if (newreco_pop) newreco_pop->_remove();
    if (skip_pop) skip_pop->_remove();
    if (howto_pop) howto_pop->_remove();
    if (line_pop) line_pop->popRemove();
    if (review_yudo_pop) review_yudo_pop->_remove();
    for (auto& cloud : bgClouds) {
        cloud->_remove();
        if (cloud->parent()) cloud->parent()->removeChild(cloud.get());
    }
    bgClouds.clear();
    // Comes after the field and the clouds have been let go, and before main is cleared, as the
    // cache is reached through it.
    if (main && main->bitmapDataMaster) main->bitmapDataMaster->disposeNotUseCache();
    unlistenGem();
    life_.reset();  // no deferred tap, video completion or listener of this scene runs any more
    savedata = nullptr;
    main = nullptr;
}

}  // namespace city
