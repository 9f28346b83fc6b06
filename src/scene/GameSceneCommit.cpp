#include <cmath>

#include "app/Main.h"
#include "field/CityField.h"
#include "menus/CategolyMenu.h"
#include "menus/CellMenu.h"
#include "menus/LvStatusMC.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "rules/SpBuildingMasta.h"
#include "scene/GameScene.h"
#include "scene/SceneGrid.h"
#include "sound/SoundMaster.h"

// Commit of pending placements, the demolish-all and the placement switches.

namespace city {

namespace {

/// Switches an open/close clip when its wanted state changed; `latch` is 1 shown, 2 hidden.
void switchClip(int& latch, bool show, rt::MovieClip* clip) {
    const int want = show ? 1 : 2;
    if (latch == want) return;
    latch = want;
    if (!clip) return;
    if (show) {
        clip->gotoAndPlay("openFrame");
        clip->setVisible(true);
    } else {
        clip->gotoAndPlay("closeFrame");
    }
}

}  // namespace

void GameScene::writeFieldData() {
    if (!savedata || !main || !main->pro) return;
    const Pro& pro = *main->pro;
    const double stamp = savedata->now;
    int newsCategoly = 0, newsPattern = 0;
    FieldGrid& grid = SceneGrid::grid(*this);
    for (int i = 1; i <= grid.LIM_Y(); ++i)
        for (int k = 1; k <= grid.LIM_X(); ++k) {
            CellData* c = grid.at(i, k);
            const int cat = c->tempCategoly, pat = c->tempPattern;
            if (cat != 0 && pat != 0) {
                c->setTimeStamp(stamp);
                c->setProperties(cat, pat, 1);
                c->setGrowStartTime(stamp);
                c->write_time(c->tempWriteTime);
                const CellBonus b = savedata->calcObjectCellBONUS(i, k, cat, pat);
                switch (cat) {
                    case Pro::CATEGOLY_HOUSE:
                        c->pool_human += pro.calcObjectJinkouPerfomance(cat, pat, 1, 1, std::trunc(b.SP_JINKOU_BONUS));
                        break;
                    case Pro::CATEGOLY_SHOP:
                        c->pool_income += pro.calcObjectPerformance(cat, pat, 1, 1, std::trunc(b.SP_INCOME_BONUS));
                        break;
                    case Pro::CATEGOLY_OFFICIAL:
                        c->pool_hyouban += pro.calcObjectPopular(cat, pat, 1, std::trunc(b.SP_HYOUBAN_BONUS));
                        break;
                    default:
                        break;
                }
                newsCategoly = cat;
                newsPattern = cat == Pro::CATEGOLY_SPECIAL ? pat : 0;
            }
            if (c->categoly() == 0 || c->pattern() == 0) {
                c->setTimeStamp(0);
                c->setProperties(0, 0, 0);
                c->setGrowStartTime(0);
            }
        }
    std::string news;
    if (newsCategoly >= Pro::CATEGOLY_HOUSE && newsCategoly <= Pro::CATEGOLY_OFFICIAL)
        news = pro.normalNewsMasta.getNaiyo(pro.normalNewsMasta.getPatternRandomIndexArray(newsCategoly));
    else if (newsCategoly == Pro::CATEGOLY_SPECIAL)
        news = pro.specialNewsMasta.getNaiyo(newsPattern);
    if (!news.empty()) toSpecialNews(news);  // a table without a row for the kind shows nothing
}

bool GameScene::commitPlacement() {
    if (!savedata) return false;
    // Money or tickets may have dropped while the confirmation was open: the pending totals must be
    // covered at the moment of the yes, or the yes counts as a no.
    const bool money = savedata->money() >= totalSettiCost, tickets = savedata->gem() >= totalSettiTicket;
    if (!money || !tickets) {
        SceneGrid::playSE(*this, SoundMaster::SE_CANCEL);
        setEDIT_STATUS(tickets ? EDIT_NOTENOUGH : EDIT_NOTENOUGH_TICKET);
        return false;
    }
    SceneGrid::playSE(*this, SoundMaster::SE_CASHER);
    savedata->money(savedata->money() - totalSettiCost);
    savedata->gem(savedata->gem() - totalSettiTicket);
    if (totalSettiCost != 0 && lvStatusMC) lvStatusMC->playUSEMONEYMC();
    if (totalSettiTicket != 0) playUSETICKETMC();
    writeFieldData();
    fieldUpDataFlg = 1;
    writingFlg = 0;
    totalSettiCost = totalSettiTicket = totalSettiIncome = totalSettiJinkou = totalSettiHyouban = 0;
    putPatternNo = 0;
    if (myField) myField->setPutTempObject(0, 0, 0);
    SceneGrid::playSE(*this, SoundMaster::SE_CONSTRUCTING);
    if (categolyMenu) categolyMenu->categolyMenuCloseFlg = 1;
    setEDIT_STATUS(0);
    if (haichiMC) {
        haichiMC->setVisible(false);
        haichiMC->stop();
    }
    stopAllRED();
    return true;
}

void GameScene::checkUsingSpecials() {
    if (!savedata || !main || !main->pro) return;
    const int n = main->pro->getSpBuildingMasta().MAX_PATTERN;
    usingArray.assign(static_cast<size_t>(n) + 1, 0);  // index 0 unused
    FieldGrid& grid = SceneGrid::grid(*this);
    for (int i = 1; i <= grid.LIM_Y(); ++i)
        for (int k = 1; k <= grid.LIM_X(); ++k) {
            const CellData* c = grid.at(i, k);
            const bool leader =
                c->relative == CellData::RELATIVE_TYPE_LEADER || c->tempRelative == CellData::RELATIVE_TYPE_LEADER;
            if (!leader || (c->categoly() != Pro::CATEGOLY_SPECIAL && c->tempCategoly != Pro::CATEGOLY_SPECIAL))
                continue;
            const int pat = c->categoly() != 0 ? c->pattern() : c->tempPattern;
            if (pat >= 1 && pat <= n) usingArray[pat] = 1;
        }
    if (categolyMenu) categolyMenu->updateSpUsing(usingArray);
}

void GameScene::toFieldAllClear() {
    toIdouCancel();
    toCellMenuClose();
    if (cell_menu) cell_menu->trushFlg = 0;
    if (!savedata) return;
    FieldGrid& grid = SceneGrid::grid(*this);
    int cleared = 0;
    for (int i = 1; i <= grid.LIM_Y(); ++i)
        for (int k = 1; k <= grid.LIM_X(); ++k) {
            const CellData* c = grid.at(i, k);
            const int cat = c->categoly(), pat = c->pattern();
            if (cat == 0 || pat == 0 || cat == 99) continue;
            const int size = SceneGrid::footprint(*this, cat, pat).rows;
            deleteCellData(i, k);
            if (myField && size > 0) myField->playExplosion(i, k, size);
            ++cleared;
        }
    if (cleared == 0) return;
    SceneGrid::playSE(*this, SoundMaster::SE_BREAK_2);
    fieldUpDataFlg = 1;
}

void GameScene::setti_btn_statusReload() {
    const bool catalogue = categolyMenu && categolyMenu->startFlg == 1;
    switchClip(setti_c_statsFlg, writingFlg != 0 || catalogue, setti_cancel_btn.get());
    const bool panel = putCategolyNo != 0 || writingFlg != 0;
    if (panel) {
        switchClip(setti_st_statsFlg, true, putCategolyNo == Pro::CATEGOLY_SPECIAL ? spStatusMC.get() : statusMC.get());
    } else if (setti_st_statsFlg != 2) {
        switchClip(setti_st_statsFlg, false, statusMC.get());
        setti_st_statsFlg = 0;
        switchClip(setti_st_statsFlg, false, spStatusMC.get());
    }
    switchClip(setti_statsFlg, writingFlg != 0, setti_btn.get());
}

void GameScene::setticost_reload() {}

}  // namespace city
