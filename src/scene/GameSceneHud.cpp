/*
 * Puts the scene's figures on screen and turns button taps into requests. Values are copied from
 * the save data and then written into the header, the video button, its twin on the list screen
 * and the zoom display. Several reloads remember what they showed last, so they can run often and
 * touch the art only on a change. Most tap handlers set a flag that is served later, outside the
 * event, and many refuse taps while busy is set.
 */
#include <algorithm>
#include <cmath>

#include "ads/AdManager.h"
#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "app/TextReplace.h"
#include "field/CityField.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/List_pop.h"
#include "menus/LvStatusMC.h"
#include "rules/BasicMission.h"
#include "rules/CellData.h"
#include "rules/FieldGrid.h"
#include "rules/MissionData.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/TextField.h"
#include "scene/GameScene.h"

namespace city {

namespace {
/// Scales off a whole percent by binary noise still show that percent (1.2999999999999998 is 130 %).
constexpr double PERCENT_EPSILON = 1e-6;
}  // namespace

// ---- reloads ----

void GameScene::_allReload() {
    // Must come first: it copies the population that lvstatus_reload passes on, and header_reload
    // then redraws the status panel from that data.
    fieldspec_reload();
    lvstatus_reload();
    header_reload();
    douga_nokori_reload();
    speedReload();
}

// Without save data the copies keep their last values, and the tap value is still redrawn from
// them.
void GameScene::fieldspec_reload() {
    if (savedata) {
        ADD_MONEY_PERSEC = savedata->ADD_MONEY_PERSEC;
        TOTAL_JINKOU = savedata->TOTAL_JINKOU;
        TAP_VALUE = savedata->HOUSE_TAP_VALUE;
        ZEISHU_BONUS = savedata->MISSION_ZEISHU_BONUS;
        JINKOU_BONUS = savedata->MISSION_JINKOU_BONUS;
        TAP_BONUS = savedata->MISSION_TAP_BONUS;
    }
    reloadTAPVAL();
}

void GameScene::lvstatus_reload() {
    if (lvStatusMC && savedata)
        lvStatusMC->setData(TOTAL_JINKOU, savedata->CITY_LV, savedata->INCOME_PER_HUMAN, savedata->TOTAL_POPULAR);
}

void GameScene::header_reload() {
    statusMC_loop();
    if (lvStatusMC) lvStatusMC->_reload();
}

// Switches the video button between ready (state 1) and waiting (state 3). The ready look is
// applied once on entering that state, while the countdown text is renewed on every call during
// the wait.
void GameScene::douga_nokori_reload() {
    if (!savedata) return;
    const int nokori = savedata->getMovieNokoriSec();
    auto faces = {douga_btn->clip("_btn"), list_pop ? list_pop->clip("douga_btn._btn") : nullptr};
    // The registered objects: the scene's button, and the face of the list screen's twin.
    const rt::DisplayObject* buttons[] = {douga_btn.get(),
                                          list_pop ? list_pop->findChild("douga_btn._btn").get() : nullptr};
    MyClickManager* clicks = main ? main->myClickManager.get() : nullptr;
    if (nokori <= 0) {
        if (douga_standbyFlg == 1) return;
        for (const auto& f : faces)
            if (f) f->gotoAndStop(1);
        douga_btn->textField("_btn.nokori_txt")->setText("");
        if (list_pop) list_pop->textField("douga_btn._btn.nokori_txt")->setText("");
        douga_standbyFlg = 1;
        if (clicks)
            for (auto* b : buttons)
                if (b) Pro::toButtonNormal(*clicks, b);
        return;
    }
    for (const auto& f : faces)
        if (f) f->gotoAndStop(2);
    // Only the minutes within the hour and the seconds are used: 125 seconds give 2 and 5.
    const auto t = MyUtil::secToArray(nokori);
    const TextReplace::Values values = {{"MM", rt::Value(t[1])}, {"SS", rt::Value(t[2])}};
    if (cmNokoriRp) cmNokoriRp->replace(values);
    if (cmNokoriRp2) cmNokoriRp2->replace(values);
    // The countdown above needs each call, but the brightness is set only on entering the wait.
    // The pressed level is lower than the resting one, so a press still shows on the dimmed
    // button.
    if (douga_standbyFlg == 3) return;
    douga_standbyFlg = 3;
    if (clicks)
        for (auto* b : buttons) {
            if (!b) continue;
            clicks->setDefaultMeido(b, -0.3);
            clicks->setDownMeido(b, -0.6);
        }
}

// The value -1 matches neither state, so the reload cannot return early and sets the look again
// for whichever state applies.
void GameScene::reapplyVideoDim() {
    douga_standbyFlg = -1;
    douga_nokori_reload();
}

void GameScene::speedReload() {
    if (baisokuRp && savedata)
        baisokuRp->replace({{"SPD", rt::Value(Pro::getDecreaseTime(static_cast<int>(savedata->GROWTH_SPEED)))}});
}

void GameScene::statusMC_loop() {
    if (!savedata || !lvStatusMC || !lvStatusMC->_in || !main || !main->pro) return;
    const double money = savedata->money();
    // The text is rebuilt only when the amount differs from the last one shown, which keeps the
    // frequent calls cheap.
    if (money == money_log) return;
    money_log = money;
    lvStatusMC->_in->textField("money_txt")->setHtmlText(main->pro->getMoneyString(money, true));
}

void GameScene::percentage_check_loop() {
    if (!myField) return;
    const double scale = myField->scaleX();
    if (scale == memento_percent) return;
    memento_percent = scale;
    // Rounds down, with the small margin added first: 1.2999999999999998 shows 130, while 1.299
    // still shows 129.
    const auto percent = static_cast<long long>(std::floor(scale * 100 + PERCENT_EPSILON));
    percentageMC->textField("per_txt")->setText(std::to_string(percent) + PER_TXT);
}

void GameScene::gem_reload() {
    if (!savedata) return;
    // Only the display is capped: 1500 shows as 999 and the saved count stays as it is.
    const std::string shown = std::to_string(std::min(savedata->gem(), 999));
    douga_btn->textField("ticket_txt")->setText(shown);
    if (list_pop) list_pop->textField("douga_btn.ticket_txt")->setText(shown);
}

// Plays on the scene's button and on its twin in the list, so the effect shows on whichever screen
// is up.
void GameScene::playUSETICKETMC() {
    for (const auto& fx :
         {douga_btn->clip("useTicketMC"), list_pop ? list_pop->clip("douga_btn.useTicketMC") : nullptr}) {
        if (!fx) continue;
        fx->setVisible(true);
        fx->gotoAndPlay(1);
    }
}

void GameScene::toAUTOTAP(int sec) {
    autoTapFlg = 1;
    // Turns seconds into a number of taps, one per auto_span frames, and adds them to those still
    // left, so grants stack. The cast to double keeps the fraction: at 30 frames per second and a
    // span of 4, ten seconds give 75 taps, not 70.
    autoTapCount += static_cast<int>(sec * (static_cast<double>(Pro::FRAME_RATE) / auto_span));
}

// Clears the temporary placement values in each cell and leaves the built category, pattern and
// level alone. Rows and columns run from 1 up to and including the limits.
void GameScene::resetTempData() {
    if (!FIELD_DB) return;
    for (int row = 1; row <= FIELD_DB->LIM_Y(); ++row)
        for (int col = 1; col <= FIELD_DB->LIM_X(); ++col) {
            CellData* c = FIELD_DB->at(row, col);
            if (!c) continue;
            c->tempCategoly = 0;
            c->tempPattern = 0;
            c->tempLv = 0;
            c->tempRelative = 0;
            c->tempWriteTime = 0;
            c->TEMP_LEADER = nullptr;
        }
}

void GameScene::checkFieldLv() {
    if (!savedata) return;
    fieldLv = savedata->FIELD_LV;
    if (fieldLv == memento_applyFieldLv) return;
    memento_applyFieldLv = fieldLv;
    if (myField) myField->setFieldLv(fieldLv);
    // Follows setFieldLv, so the zoom handler updates its rectangle after the field has its new
    // level.
    if (zoomHandler) zoomHandler->updateRect();
}

// ---- missions ----

bool GameScene::missionChecker() {
    // Reports only a rise in the completed count, but remembers a fall too: 3 to 4 returns true, 4
    // to 2 returns false, and 2 to 3 returns true again.
    if (!savedata) return false;
    const int count = savedata->calcMissionCheck();
    if (count == memento_missionCompdNUM) return false;
    const bool rose = count > memento_missionCompdNUM;
    memento_missionCompdNUM = count;
    return rose;
}

bool GameScene::checkJinkouMission() {
    if (!savedata || !main || !main->pro || !main->pro->JinkouMission) return false;
    const BasicMission& m = *main->pro->JinkouMission;
    // Any status other than cleared returns false and records nothing; a cleared mission has its
    // level stored as rewarded under the mission's own index.
    if (m.MISSION_STATUS != MissionData::Status_CLEARED) return false;
    savedata->setGotMissionRewardLv(m.ACCESS_SAVEDATA_LV_ARRAY_INDEX, m.VIEW_MISSIONLV);
    return true;
}

// The notice restarts from its first frame, while the completion mark plays on from where it
// stood. Both stay up until stopNotifyMC hides them.
void GameScene::playNotifyMC() {
    if (!lvStatusMC || !lvStatusMC->_in) return;
    auto notify = lvStatusMC->_in->clip("mission_btn.notifyMC");
    notify->setVisible(true);
    notify->gotoAndPlay(1);
    auto comp = lvStatusMC->_in->clip("mission_btn.compMC");
    comp->setVisible(true);
    comp->play();
}

void GameScene::stopNotifyMC() {
    if (!lvStatusMC || !lvStatusMC->_in) return;
    for (const char* marker : {"mission_btn.notifyMC", "mission_btn.compMC"}) {
        auto m = lvStatusMC->_in->clip(marker);
        m->setVisible(false);
        m->stop();
    }
}

// ---- tap handlers: each only latches its request for the frame loop ----

void GameScene::_categoly_btn(rt::MouseEvent& e) {
    // The first category tapped is kept until its request is cleared; the button's key is itself
    // the category that MODE_FIELD_LOOP opens.
    if (busy || categolyMenuFlg != 0 || !main || !main->myClickManager) return;
    categolyMenuFlg = main->myClickManager->getKey(e);
}

void GameScene::_setti_btn(rt::MouseEvent&) {
    if (!busy) decideFlg = 1;
}

void GameScene::_setti_cancel_btn(rt::MouseEvent&) {
    if (!busy) setti_cancelFlg = 1;
}

void GameScene::_tel_btn(rt::MouseEvent&) {
    // MODE_FIELD_LOOP answers to the value 2, and a new tap is accepted only from 0.
    if (!busy && telTapFlg == 0) telTapFlg = 2;
}

void GameScene::_view_btn(rt::MouseEvent&) {
    if (!busy && view_defFlg == 0) view_defFlg = 1;
}

void GameScene::_douga_btn(rt::MouseEvent&) {
    // fesSkip_loop sets this same flag when the skip dialog asks for a video, so both routes lead
    // to one request.
    if (!busy && douga_viewFlg == 0) douga_viewFlg = 1;
}

void GameScene::_list_btn(rt::MouseEvent&) {
    if (listFlg == 0) listFlg = 1;
}

void GameScene::_plus_btn(rt::MouseEvent&) {
    // 1 asks for a larger scale and 2 for a smaller one. The first press is kept until the field
    // step uses it, and presses are ignored while the list covers the field.
    if (!busy && buttonZoomFlg == 0 && !(list_pop && list_pop->startFlg == 1)) buttonZoomFlg = 1;
}

void GameScene::_minus_btn(rt::MouseEvent&) {
    if (!busy && buttonZoomFlg == 0 && !(list_pop && list_pop->startFlg == 1)) buttonZoomFlg = 2;
}

// Calls the ad manager straight away instead of leaving a flag, so the busy and list tests must be
// made here.
void GameScene::_jisya_app_btn(rt::MouseEvent&) {
    if (busy || (list_pop && list_pop->startFlg == 1)) return;
    if (main && main->adManager) main->adManager->showJishaWall();
}

void GameScene::_mission_btn(rt::MouseEvent&) {
    if (!busy && missionBtnFlg == 0) missionBtnFlg = 1;
}

void GameScene::_news_shutdown(rt::MouseEvent&) {
    // Latched even while no line shows: a tap during the closing animation closes the next line.
    newsCloseFlg = 1;
}

}  // namespace city
