/*
 * Flies two tappable airships across the scene, pays out for a tapped one, eases the field's zoom
 * toward a goal and glides the field until a chosen cell sits near the cell menu. Starter methods
 * set a flag and the targets; the matching loop methods then advance one step per call and change
 * the flag when they are done. An airship goes from the spawn counter to launch and flight, and a
 * tap merely records which ship was hit, for airshipReward to pay afterwards. Zoom and glide both
 * change the scale of myField.
 */
#include <algorithm>

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "field/BitmapDataMaster.h"
#include "field/CellMC.h"
#include "field/CityField.h"
#include "field/PreRenderEffectMC.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/CellMenu.h"
#include "rules/Savedata.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MouseEvent.h"
#include "scene/GameScene.h"
#include "scene/SceneGrid.h"
#include "sound/SoundMaster.h"

// Airships, button zoom, camera glide and event news.

namespace city {

namespace {

constexpr double ZOOM_STEP = 0.075;
constexpr double SHIP_START_X = 1000, SHIP_START_Y = 300, SHIP_GONE_X = -200, SHIP_PARK_X = 1500;

/// Raises `child` to the top of its parent.
void toTop(rt::DisplayObject& child) {
    // The child is itself counted in numChildren(), so the last valid index is one less: among 4
    // children it moves to index 3. A child without a parent is left alone.
    if (auto* p = child.parent()) p->setChildIndex(&child, p->numChildren() - 1);
}

/// Height of a cell view in `space`, without its completion balloon: the balloon keeps a fixed,
/// mostly empty box after its last image, which would push the building under the cell menu.
double cellViewHeight(const CellMC& view, const rt::DisplayObject* space) {
    // The bounds are taken in `space`, so the height includes the scale the view has there at the
    // moment of the call.
    rt::Rectangle r;
    for (int i = 0; i < view.numChildren(); ++i) {
        const auto child = view.getChildAt(i);
        if (child && child != view.balloonMC()) r = r.unionRect(child->getBounds(space));
    }
    return r.height;
}

}  // namespace

int GameScene::firstSpawnCount() {
    return MyUtil::xGetRandom(1, 20);
}

void GameScene::airshipSpawn_loop() {
    // The interval is counted in calls: with airship_hassei_time at 40, the first 799 calls return
    // here and the 800th goes on.
    if (++airship_hassei_cnt < airship_hassei_time * 20) return;
    if (savedata) {
        // Each ship has its own cooldown, measured from the touch time that airshipReward stores.
        // A ship that flew past untapped leaves that time unchanged.
        const bool one = savedata->now - savedata->airship1_lastTouchTime() > ship_hassei_coolTime;
        const bool two = savedata->now - savedata->airship2_lastTouchTime() > ship_hassei_coolTime;
        if (one && two)
            toAirshipStart(MyUtil::xGetRandom(1, 2));
        else if (one || two)
            toAirshipStart(one ? 1 : 2);
    }
    // The counter restarts even if neither ship was ready, so the next attempt waits for a whole
    // new interval.
    airship_hassei_cnt = 0;
    airship_hassei_time = MyUtil::xGetRandom(40, 90);
}

void GameScene::toAirshipStart(int shurui) {
    if (shurui != 1 && shurui != 2) return;
    auto& ship = shurui == 1 ? airship1 : airship2;
    int& flying = shurui == 1 ? airship1StartFlg : airship2StartFlg;
    // A ship already in flight is not sent back to the start, so a launch that picks it has no
    // effect.
    if (flying == 1) return;
    // The clip is built at its first launch and then reused, which keeps the listener and the key
    // registered once per ship. An empty clip stands in when the library yields none, so the lines
    // below need no null test.
    if (!ship) {
        auto lib = rt::ClipLibrary::current();
        ship = lib ? lib->create(shurui == 1 ? "Airship1" : "Airship2") : nullptr;
        if (!ship) ship = std::make_shared<rt::MovieClip>();
        ship->setMouseChildren(false);
        if (haikei) haikei->addChild(ship);
        if (main && main->myClickManager) {
            main->myClickManager->addEventListenerDown(
                ship, [this](rt::MouseEvent& e) { _touchShip(e); }, lifeToken());
            main->myClickManager->setKey(ship, shurui);
        }
    }
    // Position and visibility are set at each launch because the last flight ended either parked
    // at SHIP_PARK_X or hidden by a tap.
    ship->setX(SHIP_START_X);
    ship->setY(SHIP_START_Y);
    ship->setVisible(true);
    toTop(*ship);
    flying = 1;
}

void GameScene::airship_loop() {
    auto fly = [](const std::shared_ptr<rt::MovieClip>& ship, int& flying) {
        if (flying != 1 || !ship) return;
        ship->setX(ship->x() - AIRSHIP_SPEED);
        // Once past the left limit the ship is parked, and its cleared flag lets toAirshipStart
        // launch it again.
        if (ship->x() < SHIP_GONE_X) {
            ship->setX(SHIP_PARK_X);
            flying = 0;
        }
    };
    fly(airship1, airship1StartFlg);
    fly(airship2, airship2StartFlg);
}

void GameScene::_touchShip(rt::MouseEvent& e) {
    if (!main || !main->myClickManager) return;
    const int kind = main->myClickManager->getKey(e);
    if (kind != 1 && kind != 2) return;
    // The kind waits here for airshipReward. Clearing the flight flag below stops airship_loop
    // from moving the hidden ship, so its x and y still mark the tapped spot when the firework is
    // placed.
    touchAirShipFlg = kind;
    auto& ship = kind == 1 ? airship1 : airship2;
    if (ship) ship->setVisible(false);
    (kind == 1 ? airship1StartFlg : airship2StartFlg) = 0;
}

void GameScene::airshipReward() {
    const int kind = touchAirShipFlg;
    // Without savedata the recorded kind is kept, so the reward can still be paid by a later call.
    if (kind == 0 || !savedata) return;
    if (!orangeFirework) {
        orangeFirework = std::make_shared<PreRenderEffectMC>();
        if (main && main->bitmapDataMaster)
            orangeFirework->setBitmapData(main->bitmapDataMaster->getFireWorkAnimation(2));
        orangeFirework->stopOnComplete = true;
        orangeFirework->setMouseEnabled(false);
        if (haikei) haikei->addChild(orangeFirework);
    }
    toTop(*orangeFirework);
    orangeFirework->_reset();
    savedata->setAirshipTapCount(kind, savedata->getAirshipTapCount(kind) + 1);
    const auto& ship = kind == 1 ? airship1 : airship2;
    // Kind 1 pays one gem, the other kind starts the auto tap. Both store the touch time, which
    // starts the cooldown tested in airshipSpawn_loop.
    if (kind == 1) {
        savedata->gem(savedata->gem() + 1);
        savedata->airship1_lastTouchTime(savedata->now);
    } else {
        toAUTOTAP(60);
        savedata->airship2_lastTouchTime(savedata->now);
    }
    if (ship) {
        orangeFirework->setX(ship->x());
        orangeFirework->setY(ship->y());
    }
    orangeFirework->_start();
    SceneGrid::playSE(*this, SoundMaster::SE_FIREWORK);
    SceneGrid::playSE(*this, SoundMaster::SE_AIRSHIPTAP);
    savedata->_save("飛行船または市長マークをタップした");
    // Clearing the kind makes the next call return at the top, so one tap is paid once.
    touchAirShipFlg = 0;
    missionCheckFlg = 1;
}

void GameScene::toAutoZoom(double nextScale) {
    goalScale = std::clamp(nextScale, FIELD_SCALE_MIN, FIELD_SCALE_MAX);
    autoZoomFlg = 1;
}

void GameScene::autoZoom_loop() {
    if (autoZoomFlg == 0 || !myField) return;
    const double s = myField->scaleX();
    double next = goalScale;
    // Moves by at most ZOOM_STEP per call and lands exactly on the goal: from 1.0 to 1.2 the scale
    // goes 1.075, 1.15, then 1.2, and the last call clears the flag.
    if (goalScale > s + ZOOM_STEP) {
        next = s + ZOOM_STEP;
    } else if (goalScale < s - ZOOM_STEP) {
        next = s - ZOOM_STEP;
    } else {
        autoZoomFlg = 0;
    }
    if (zoomHandler) {
        zoomHandler->setScale(next, next);
    } else {
        myField->setScaleX(next);
        myField->setScaleY(next);
    }
}

void GameScene::setMoveAssist(int celly, int cellx, double scale) {
    if (!myField) return;
    const auto& view = myField->getCellObject(celly, cellx);
    if (!view) return;
    if (zoomHandler) zoomHandler->moment_clear();
    // The cell menu's place in the HUD, taken as a stage point; the stage centre without a menu.
    const rt::Point goal = cell_menu ? rt::Point{cell_menu->x(), cell_menu->y() + 20} : rt::Point{320, 480};
    const rt::Point p = MyUtil::getGlobalPoint(*view);
    const double h = cellViewHeight(*view, this);
    const double dx = goal.x - p.x, dy = goal.y - p.y + 0.44 * h;
    // The cell's point is kept in field coordinates, since its global position shifts with every
    // step of the glide; moveAssist_loop converts it back each time.
    assistLocal = myField->globalToLocal(p);
    const double ds = scale - myField->scaleX();
    loop_num = 8;
    // The distance is split evenly over the steps: a dx of 160 over 8 steps gives a vx of 20.
    vx = dx / loop_num;
    vy = dy / loop_num;
    if (vx < 10 && vy < 10) {
        loop_num = 4;
        vx = dx / loop_num;
        vy = dy / loop_num;
    }
    vs = ds / loop_num;
    loop_cnt = 0;
    moveAssistFlg = 1;
    SceneGrid::playSE(*this, SoundMaster::SE_MOVE_ASSIST);
    if (zoomHandler) zoomHandler->ignoreCheck();
}

void GameScene::moveAssist_loop() {
    if (moveAssistFlg != 1 || !myField) return;
    // With loop_num at 8, eight calls move the field and the ninth ends the glide, leaving the
    // flag at 2 rather than 0.
    if (++loop_cnt > loop_num || !assistLocal) {
        moveAssistFlg = 2;
        vx = vy = vs = 0;
        assistLocal.reset();
        return;
    }
    myField->setX(myField->x() + vx);
    myField->setY(myField->y() + vy);
    // Scaling moves the cell's point away from where the shift put it. Measuring that point before
    // and after gives the drift, which the last two lines take off again.
    const rt::Point before = myField->localToGlobal(*assistLocal);
    myField->setScaleX(myField->scaleX() + vs);
    myField->setScaleY(myField->scaleY() + vs);
    const rt::Point after = myField->localToGlobal(*assistLocal);
    // Scale around the cell's point so that it moves by exactly (vx, vy).
    myField->setX(myField->x() - (after.x - before.x));
    myField->setY(myField->y() - (after.y - before.y));
}

void GameScene::toSpecialNews(const std::string& newsTxt) {
    newsViewFlg = 2;
    news_cnt = 0;
    showNewsLine(newsTxt);
}

}  // namespace city
