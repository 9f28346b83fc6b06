/*
 * Handles taps on the field while building: it adds and removes pending placements, moves standing
 * buildings, pays for rank-ups, completes constructions and unlocks further patterns. A placement
 * is accepted by edit_loop, written into the cells' temp fields by writePutObject and counted by
 * tempParams, which refreshes totals, effect areas and panels. Committed data sits in separate
 * fields of the same cells, and checkCanPut looks at both before anything is laid down. A building
 * is led by its top-left cell, and the rest of its footprint points to that leader.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "app/Main.h"
#include "field/CellMC.h"
#include "field/CityField.h"
#include "frameloft/utility/Str.h"
#include "menus/CategolyMenu.h"
#include "menus/LvStatusMC.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/RankupTimeMasta.h"
#include "rules/Savedata.h"
#include "rules/SpBuildingMasta.h"
#include "runtime/TextField.h"
#include "scene/GameScene.h"
#include "scene/SceneGrid.h"
#include "sound/SoundMaster.h"

// Construction editing: pending placements in the cells' twin fields, moves, rank-ups, completion,
// the unlock check, the special buildings' effect areas and the placement status panels.

namespace city {

using Footprint = SceneGrid::Footprint;

namespace {

/// Clears every cell of the building led at `leader` (committed kind first, else its pending kind),
/// dropping a special's effect links from the cells its area covers. Twins are left to the caller.
void clearBuilding(GameScene& s, int celly, int cellx) {
    FieldGrid& grid = SceneGrid::grid(s);
    CellData* leader = grid.at(celly, cellx);
    if (!leader) return;
    const bool committed = leader->categoly() != 0 && leader->pattern() != 0;
    // Kind and size are copied before the loop, since its first pass wipes the leader they are
    // read from.
    const int cat = committed ? leader->categoly() : leader->tempCategoly;
    const int pat = committed ? leader->pattern() : leader->tempPattern;
    const Footprint fp = SceneGrid::footprint(s, cat, pat);
    if (fp.rows == 0) return;  // no kind: nothing to clear, and no master look-up for category 0
    const Pro* pro = s.main ? s.main->pro.get() : nullptr;
    for (int i = celly; i < celly + fp.rows; ++i)
        for (int k = cellx; k < cellx + fp.cols; ++k) {
            CellData* c = grid.at(i, k);
            if (!c) continue;
            // This has to run before `relative` is reset below, or the leader would no longer be
            // recognised and its links would stay in the cells around it.
            if (c->relative == CellData::RELATIVE_TYPE_LEADER && cat == Pro::CATEGOLY_SPECIAL && pro) {
                const auto& sp = pro->getSpBuildingMasta();
                if (sp.getEffectArea(pat) == "AROUND") {
                    const int w = sp.getEffectAreaSize(pat);
                    // The area is the footprint widened by w on each side: a 2 by 2 special at row
                    // 5 with w = 1 covers rows 4 to 7, as 5 + 2 + 1 - 1 = 7. It is cut off at the
                    // grid's limits.
                    for (int y = std::max(0, i - w); y <= std::min(grid.LIM_Y(), i + fp.rows + w - 1); ++y)
                        for (int x = std::max(0, k - w); x <= std::min(grid.LIM_X(), k + fp.cols + w - 1); ++x)
                            grid.at(y, x)->removeBonusData(c);
                }
            }
            c->write_time(0);
            c->setProperties(0, 0, 0);
            c->setTimeStamp(0);
            c->setType(CellData::TYPE_BLANK);
            c->pool_income = c->pool_human = c->pool_hyouban = 0;
            c->relative = 0;
            c->MY_LEADER = nullptr;
            c->clearBonusData();
        }
}

/// The guide frame of each edit state.
const char* guideFrame(int status) {
    // A status without a frame yields null, and setEDIT_STATUS then leaves the guide as it is.
    switch (status) {
        case GameScene::EDIT_SELECT_PATTERN:
            return "selectFrame";
        case GameScene::EDIT_PUT:
            return "areaFrame";
        case GameScene::EDIT_LOCK:
            return "lockFrame";
        case GameScene::EDIT_NOTENOUGH:
            return "notEnoughFrame";
        case GameScene::EDIT_NOTENOUGH_TICKET:
            return "notEnoughTicketFrame";
        default:
            return nullptr;
    }
}

}  // namespace

// Judges one tap in a fixed order: a tap on a pending building removes it, a running move comes
// next, and a new placement is tried last. Returns true when the tap removed, moved or accepted
// something or was taken by a running move, and false when there was no tap or a placement was
// refused.
bool GameScene::edit_loop() {
    if (!savedata || !myField) return false;
    const Pro* pro = main ? main->pro.get() : nullptr;
    // Runs before the tap is looked at, so the guide leaves the "not enough" state by itself once
    // the money covers the pending total plus the chosen building.
    if (_EDIT_STATUS == EDIT_NOTENOUGH && putCategolyNo != 0 && putPatternNo != 0 &&
        savedata->money() >= totalSettiCost + SceneGrid::cost(*this, putCategolyNo, putPatternNo))
        setEDIT_STATUS(EDIT_PUT);

    const int ty = myField->touchY, tx = myField->touchX;
    // A touch coordinate of 0 means no tap, as the field's cells are counted from 1.
    if (tx == 0 || ty == 0) return false;
    FieldGrid& grid = SceneGrid::grid(*this);
    CellData* tapped = grid.at(ty, tx);
    if (!tapped) return false;
    // A placement accepted last frame is written before this tap is judged, so that two quick taps
    // can never lay overlapping placements.
    if (putObjFlg == 1) writePutObject();

    // Since an accepted placement has just been written, a quick second tap on the same cell finds
    // it here and takes it away again.
    if (tapped->tempCategoly != 0) {
        // Remove the tapped pending building: only the twins of its own pending leader.
        CellData* leader = tapped->TEMP_LEADER ? tapped->TEMP_LEADER : tapped;
        const Footprint fp = SceneGrid::footprint(*this, leader->tempCategoly, leader->tempPattern);
        const int ly = leader->getCellY(), lx = leader->getCellX();
        SceneGrid::playSE(*this, SoundMaster::SE_CANCEL_SUB);
        if (putCategolyNo != 0 && putPatternNo != 0)
            myField->setPutTempObject(putCategolyNo, putPatternNo, 1);
        else
            myField->setPutTempObject(0, 0, 0);
        // At least one cell is visited even when the footprint is unknown, so the leader itself
        // gets cleared. Cells led by another pending building are passed over.
        for (int i = ly; i < ly + std::max(1, fp.rows); ++i)
            for (int k = lx; k < lx + std::max(1, fp.cols); ++k) {
                CellData* c = grid.at(i, k);
                if (!c || (c != leader && c->TEMP_LEADER != leader)) continue;
                c->tempCategoly = c->tempPattern = c->tempRelative = 0;
                c->tempWriteTime = 0;
                c->TEMP_LEADER = nullptr;
            }
        myField->reloadViewFieldData();
        // Counters and totals are rebuilt from what is left in the grid, so nothing has to be
        // subtracted here.
        tempParams();
        // Drops a cancel request that is still waiting; toSettiCancel acts just when this flag is
        // 1.
        setti_cancelFlg = 0;
        return true;
    }

    if (idouTargetX != 0 && idouTargetY != 0) {
        // A second tap on the building being moved puts it down where it was.
        if (ty == idouTargetY && tx == idouTargetX) {
            toIdouCancel();
            return true;
        }
        CellData* old = grid.at(idouTargetY, idouTargetX);
        if (!old || old->categoly() == 0 || old->pattern() == 0) {  // the building is gone
            toIdouCancel();
            return true;
        }
        // Everything that must survive the move is copied now, because clearBuilding zeroes these
        // fields before the new cells are filled.
        const int cat = old->categoly(), pat = old->pattern(), lv = old->level();
        const double stamp = old->TimeStamp(), grow = old->GROW_START_TIME(), written = old->write_time();
        const double income = old->pool_income, human = old->pool_human, hyouban = old->pool_hyouban;
        // Passing the old leader lets the new footprint overlap the old one. A 2 by 2 building
        // going from (3,3) to (3,4) may reuse (3,4) and (4,4), while (3,5) and (4,5) must be
        // empty. If the place is blocked, the marker is shown there and the move stays active.
        if (!checkCanPut(cat, pat, ty, tx, old)) {
            myField->setPutTempObject(cat, pat, 1, rt::Point{static_cast<double>(tx), static_cast<double>(ty)});
            return true;
        }
        const int oy = idouTargetY, ox = idouTargetX;
        // The old cells are cleared before the new ones are written; the other way round, the
        // cells shared by both places would be wiped again.
        clearBuilding(*this, oy, ox);
        const Footprint fp = SceneGrid::footprint(*this, cat, pat);
        CellData* lead = grid.at(ty, tx);
        for (int i = ty; i < ty + fp.rows; ++i)
            for (int k = tx; k < tx + fp.cols; ++k) {
                CellData* c = grid.at(i, k);
                c->setProperties(cat, pat, lv);
                // The original time stamps go along, so a move neither restarts nor finishes a
                // construction.
                c->setTimeStamp(stamp);
                c->setGrowStartTime(grow);
                c->pool_income = income;
                c->pool_human = human;
                c->pool_hyouban = hyouban;
                c->write_time(written);
                c->relative = c == lead ? CellData::RELATIVE_TYPE_LEADER : CellData::RELATIVE_TYPE_SUB;
                c->MY_LEADER = lead;
            }
        myField->setPutTempObject(0, 0, 0);
        SceneGrid::playSE(*this, SoundMaster::SE_PUT_OBJECT);
        fieldUpDataFlg = 1;
        if (const auto& view = myField->getCellObject(oy, ox)) view->imgToLight();
        myField->stopIdouTargetObject();
        // Ends the move. From here on, taps are treated as placements again.
        idouTargetX = idouTargetY = 0;
        return true;
    }

    if (putCategolyNo != 0 && putPatternNo != 0 && pro) {
        const double price = SceneGrid::cost(*this, putCategolyNo, putPatternNo);
        bool test = false;
        if (putCategolyNo == Pro::CATEGOLY_SPECIAL) {
            // A special can stand once on the field. An index beyond the list counts as unused,
            // which covers a list that has not been filled yet.
            if (putPatternNo < static_cast<int>(usingArray.size()) && usingArray[putPatternNo] != 0) {
                SceneGrid::playSE(*this, SoundMaster::SE_CANCEL);
            } else if (savedata->gem() < totalSettiTicket + price) {
                SceneGrid::playSE(*this, SoundMaster::SE_CANCEL);
                setEDIT_STATUS(EDIT_NOTENOUGH_TICKET);
            } else {
                test = true;
            }
        } else if (savedata->getObjectKaihouFlg(putCategolyNo, putPatternNo) == 0) {
            SceneGrid::playSE(*this, SoundMaster::SE_CANCEL);
            setEDIT_STATUS(EDIT_LOCK);
        } else if (savedata->money() < totalSettiCost + price) {
            SceneGrid::playSE(*this, SoundMaster::SE_CANCEL);
            setEDIT_STATUS(EDIT_NOTENOUGH);
        } else {
            test = true;
        }
        if (test && checkCanPut(putCategolyNo, putPatternNo, ty, tx)) {
            // The tap is just noted here; writePutObject fills the cells afterwards. Kind and
            // position must therefore stay unchanged until it has run.
            putObjFlg = 1;
            putx = tx;
            puty = ty;
            return true;
        }
    }
    return false;
}

bool GameScene::writePutObject() {
    if (putObjFlg != 1) return false;
    // The flag is cleared before the tests, so a placement that fails them is dropped and not
    // tried again.
    putObjFlg = 0;
    if (!savedata || !myField) return false;
    // The footprint is tested again: nothing may have been laid over it since it was accepted.
    if (!checkCanPut(putCategolyNo, putPatternNo, puty, putx)) return false;
    FieldGrid& grid = SceneGrid::grid(*this);
    const Footprint fp = SceneGrid::footprint(*this, putCategolyNo, putPatternNo);
    // The leader and the footprint's cells need no null test, because checkCanPut has just
    // confirmed that each of them exists.
    CellData* lead = grid.at(puty, putx);
    for (int i = puty; i < puty + fp.rows; ++i)
        for (int k = putx; k < putx + fp.cols; ++k) {
            CellData* c = grid.at(i, k);
            c->tempCategoly = putCategolyNo;
            c->tempPattern = putPatternNo;
            c->tempWriteTime = savedata->now;
            c->tempRelative = c == lead ? CellData::RELATIVE_TYPE_LEADER : CellData::RELATIVE_TYPE_SUB;
            c->TEMP_LEADER = lead;
        }
    myField->reloadViewFieldData();
    // Needs the temp fields filled in above, as it finds the waiting buildings by their temp
    // leader.
    tempParams();
    myField->setPutTempObject(0, 0, 0);
    ++writingFlg;
    SceneGrid::playSE(*this, SoundMaster::SE_PUT_OBJECT);
    return true;
}

void GameScene::toSettiCancel() {
    if (setti_cancelFlg != 1) return;
    SceneGrid::playSE(*this, SoundMaster::SE_CANCEL);
    writingFlg = 0;
    setti_cancelFlg = 0;
    putObjFlg = 0;
    putCategolyNo = putPatternNo = 0;
    if (myField) myField->setPutTempObject(0, 0, 0);
    // The temp fields must be emptied before writeFieldData runs, because it commits whatever it
    // still finds there and the cancelled buildings would be built.
    resetTempData();
    writeFieldData();
    if (myField) myField->reloadViewFieldData();
    totalSettiCost = totalSettiTicket = totalSettiIncome = totalSettiJinkou = totalSettiHyouban = 0;
    setEDIT_STATUS(0);
    if (haichiMC) {
        haichiMC->setVisible(false);
        haichiMC->stop();
    }
    if (categolyMenu) categolyMenu->categolyMenuCloseFlg = 1;
    stopAllRED();
}

bool GameScene::kaihouCheck_loop() {
    if (kaihouCheckFlg != 0) return false;
    // Checks on every 21st call while the flag is 0, which also spaces out the unlock pop-ups.
    if (++kaihouCheckDelayCnt <= 20) return false;
    kaihouCheckDelayCnt = 0;
    return checkObjectKaihou();
}

bool GameScene::checkObjectKaihou() {
    if (kaihouCheckFlg == 1 || !savedata || !main || !main->pro) return false;
    for (int i = Pro::CATEGOLY_HOUSE; i <= Pro::CATEGOLY_OFFICIAL; ++i) {
        const FieldObjectMasta* m = main->pro->getFieldObjectMasta(i);
        if (!m) continue;
        // The next pattern must exist in the category's table.
        const int last = std::min(11, m->MAX_PATTERN - 1);
        for (int k = 1; k <= last; ++k) {
            // A pattern is opened once its predecessor has been built at least twice and it is
            // still locked.
            if (savedata->getObjectKaihouFlg(i, k + 1) != 0 || savedata->getBuildCounts(i, k) < 2) continue;
            savedata->setObjectKaihouFlg(i, k + 1, 1);
            callGetPop(i, k + 1);
            // One unlock per check. The flag stays 0, so a later check finds the next one.
            return true;
        }
    }
    // Nothing left to open, so the checks pause until toCompleteCell clears the flag.
    kaihouCheckFlg = 1;
    return false;
}

// Recounts the pending buildings and their totals from the grid instead of adjusting them by each
// change, so it can follow any edit of the temp fields.
void GameScene::tempParams() {
    writingFlg = 0;
    totalSettiCost = totalSettiTicket = totalSettiIncome = totalSettiJinkou = totalSettiHyouban = 0;
    // Old marks go first, because the loop below marks the area of each special that is still
    // pending.
    stopAllRED();
    if (!savedata || !main || !main->pro) return;
    const Pro& pro = *main->pro;
    FieldGrid& grid = SceneGrid::grid(*this);
    for (int i = 1; i <= savedata->LIM_Y; ++i)
        for (int k = 1; k <= savedata->LIM_X; ++k) {
            CellData* c = grid.at(i, k);
            // Counting leaders alone makes a building of several cells enter the price and the
            // count once.
            if (!c || c->tempCategoly == 0 || c->tempRelative != CellData::RELATIVE_TYPE_LEADER) continue;
            const int cat = c->tempCategoly, pat = c->tempPattern;
            const CellBonus b = savedata->calcObjectCellBONUS(i, k, cat, pat);
            const double price = SceneGrid::cost(*this, cat, pat);
            (cat == Pro::CATEGOLY_SPECIAL ? totalSettiTicket : totalSettiCost) += price;
            // The field-wide bonus and the cell's own bonus both enter these figures, which feed
            // the status panel.
            totalSettiIncome += pro.calcObjectPerformance(cat, pat, 1, ZEISHU_BONUS, b.SP_INCOME_BONUS);
            totalSettiJinkou += pro.calcObjectJinkouPerfomance(cat, pat, 1, JINKOU_BONUS, b.SP_JINKOU_BONUS);
            totalSettiHyouban += pro.calcObjectPopular(cat, pat, 1, b.SP_HYOUBAN_BONUS);
            ++writingFlg;
            if (cat == Pro::CATEGOLY_SPECIAL) playAroundRED(pat, i, k);
        }
    statusMC_reload();
    checkUsingSpecials();
    if (categolyMenu) categolyMenu->enoughcheck(totalSettiCost, totalSettiTicket);
}

void GameScene::statusMC_reload() {
    if (!main || !main->pro) return;
    const Pro& pro = *main->pro;
    if (putCategolyNo == Pro::CATEGOLY_SPECIAL) {
        if (!spStatusMC) return;
        auto in = spStatusMC->clip("_in");
        std::string effect;
        if (putPatternNo != 0) {
            const auto& sp = pro.getSpBuildingMasta();
            double v = sp.getEffectBASE(putPatternNo) + sp.getEffectADDING(putPatternNo);
            // A COSTDOWN effect is held as a fraction and shown in percent, so 0.05 becomes 5.
            if (sp.getEffectType(putPatternNo).find("COSTDOWN") != std::string::npos) v *= 100;
            effect = sp.getEffectString(putPatternNo);
            const auto at = effect.find("REPLACE");
            // The number takes the place of the word REPLACE, which is 7 characters long; a text
            // without it is shown unchanged.
            if (at != std::string::npos) effect.replace(at, 7, Str::numberFormat(v));
        }
        in->textField("effective_txt")->setHtmlText(effect);
        in->textField("cost_txt")->setText("×" + std::to_string(static_cast<long long>(totalSettiTicket)));
        return;
    }
    // Specials were handled above, so just the three categories with a money price pass, and then
    // only if their panel exists.
    if (putCategolyNo < Pro::CATEGOLY_HOUSE || putCategolyNo > Pro::CATEGOLY_OFFICIAL || !statusMC) return;
    auto in = statusMC->clip("_in");
    // The category number doubles as the frame number, so the panel's frames must keep the order
    // of the categories.
    in->gotoAndStop(putCategolyNo);
    std::string yield;
    if (putCategolyNo == Pro::CATEGOLY_HOUSE)
        yield = Pro::getAboutStringJP(totalSettiJinkou) + Pro::JINKOU_TEXT;
    else if (putCategolyNo == Pro::CATEGOLY_SHOP)
        yield = pro.getMoneyString(totalSettiIncome, true);
    else
        yield = Str::numberFormat(totalSettiHyouban) + Pro::PT_TEXT;
    in->textField("cost_txt")->setHtmlText(pro.getMoneyString(totalSettiCost, true));
    in->textField("spec_txt")->setHtmlText("+" + yield + Pro::PERFIVESEC_HTMLTEXT);
}

void GameScene::playAroundRED(int pattern, int celly, int cellx) {
    if (!main || !main->pro || !savedata) return;
    const auto& sp = main->pro->getSpBuildingMasta();
    FieldGrid& grid = SceneGrid::grid(*this);
    const int maxY = SceneGrid::maxY(*this), maxX = SceneGrid::maxX(*this);
    if (sp.getEffectArea(pattern) == "AROUND") {
        const int w = sp.getEffectAreaSize(pattern);
        const int sy = sp.getObjectSizeY(pattern), sx = sp.getObjectSizeX(pattern);
        // A 1 by 1 special at row 5 with w = 2 marks rows 3 to 7, since 5 + 1 + 2 - 1 = 7.
        for (int i = std::max(0, celly - w); i <= std::min(maxY, celly + sy + w - 1); ++i)
            for (int k = std::max(0, cellx - w); k <= std::min(maxX, cellx + sx + w - 1); ++k)
                if (CellData* c = grid.at(i, k)) c->redFlg(1);
    }
    if (!myField) return;
    // Goes over the whole field, not just the new area, so cells marked for earlier specials play
    // as well.
    for (int i = 1; i <= maxY; ++i)
        for (int k = 1; k <= maxX; ++k) {
            const CellData* c = grid.at(i, k);
            if (!c || c->redFlg() == 0) continue;
            if (const auto& view = myField->getCellObject(i, k)) view->playRED();
        }
}

void GameScene::stopAllRED() {
    if (savedata) {
        FieldGrid& grid = SceneGrid::grid(*this);
        // The marks in the cell data are cleared along with the animation, otherwise the next
        // playAroundRED would start them again.
        for (int i = 1; i <= grid.LIM_Y(); ++i)
            for (int k = 1; k <= grid.LIM_X(); ++k) grid.at(i, k)->redFlg(0);
    }
    if (myField) myField->stopAllRED();
}

// True when the whole footprint lies inside the field and each cell is free of committed and
// pending buildings. `throughCell` may name the leader of a building whose own cells are to be
// ignored.
bool GameScene::checkCanPut(int categoly, int pattern, int celly, int cellx, const CellData* throughCell) {
    if (!savedata || !myField) return false;
    const Footprint fp = SceneGrid::footprint(*this, categoly, pattern);
    // A kind without a footprint is refused, since the loop would otherwise test no cell and
    // report a free place.
    if (fp.rows == 0) return false;
    FieldGrid& grid = SceneGrid::grid(*this);
    for (int i = celly; i < celly + fp.rows; ++i)
        for (int k = cellx; k < cellx + fp.cols; ++k) {
            if (i < myField->FIELD_UNDER_LIM_Y || i > myField->FIELD_OVER_LIM_Y || k < myField->FIELD_UNDER_LIM_X ||
                k > myField->FIELD_OVER_LIM_X)
                return false;
            const CellData* c = grid.at(i, k);
            if (!c) return false;
            if (throughCell && c->MY_LEADER == throughCell) continue;  // a cell of the building being moved
            if (c->categoly() != 0 || c->pattern() != 0 || c->tempCategoly != 0 || c->relative != 0) return false;
        }
    return true;
}

// The position must be the building's leader, because clearBuilding measures the footprint from
// there.
void GameScene::deleteCellData(int celly, int cellx) {
    // A building that is being moved and is cleared ends its move first.
    if (celly == idouTargetY && cellx == idouTargetX) toIdouCancel();
    clearBuilding(*this, celly, cellx);
}

void GameScene::toIdouCancel() {
    // With no move running this does nothing, so callers can use it without asking first.
    if (idouTargetX == 0 && idouTargetY == 0) return;
    // The position is copied because the target is reset at once, even if there is no field to
    // update, while the view below still needs it.
    const int oy = idouTargetY, ox = idouTargetX;
    idouTargetX = idouTargetY = 0;
    if (!myField) return;
    myField->setPutTempObject(0, 0, 0);
    if (oy >= 1 && ox >= 1)
        if (const auto& view = myField->getCellObject(oy, ox)) view->imgToLight();
    myField->stopIdouTargetObject();
    myField->reloadViewFieldData();
}

void GameScene::toRankup(int celly, int cellx) {
    if (!savedata || !main || !main->pro) return;
    CellData* c = SceneGrid::grid(*this).at(celly, cellx);
    if (!c) return;
    const int cat = c->categoly(), pat = c->pattern(), lv = c->level();
    if (cat < Pro::CATEGOLY_HOUSE || cat > Pro::CATEGOLY_SPECIAL || pat == 0) return;
    // The request may be old: cost and highest level are tested again at the moment of paying.
    if (cat == Pro::CATEGOLY_SPECIAL) {
        const double price = c->getSpRankupCost();
        // The limit is the highest level that can be reached: with a limit of 10, level 9 may
        // still rise and level 10 is refused. A refusal returns before anything is paid.
        if (lv >= main->pro->getSpBuildingMasta().getLimitLv(pat) || savedata->gem() < price) return;
        savedata->gem(savedata->gem() - price);
        playUSETICKETMC();
    } else {
        const RankupTimeMasta* limits = main->pro->getRankupTimeMasta(cat);
        const double price = c->getRankupCost();
        if (!limits || lv >= limits->getRankLimit() || savedata->money() < price) return;
        savedata->money(savedata->money() - price);
        if (lvStatusMC) lvStatusMC->playUSEMONEYMC();
    }
    SceneGrid::playSE(*this, SoundMaster::SE_CASHER);
    c->setProperties(cat, pat, lv + 1);
    // Growth is timed from the moment of the rank-up, not from when the building was placed.
    c->setGrowStartTime(savedata->now);
    writeFieldData();
    fieldUpDataFlg = 1;
}

void GameScene::toCompleteCell(int celly, int cellx) {
    if (!savedata) return;
    CellData* c = SceneGrid::grid(*this).at(celly, cellx);
    // Only a building under construction completes, and only once.
    if (!c || c->TimeStamp() == 0 || c->categoly() < Pro::CATEGOLY_HOUSE || c->categoly() > Pro::CATEGOLY_SPECIAL)
        return;
    // Clearing the stamp makes a second call stop at the test above, so a building adds to the
    // build count once.
    c->setTimeStamp(0);
    savedata->setBuildCounts(c->categoly(), c->pattern(), savedata->getBuildCounts(c->categoly(), c->pattern()) + 1);
    fieldUpDataFlg = 1;
    // Wakes kaihouCheck_loop, as the higher build count may open the next pattern.
    kaihouCheckFlg = 0;
}

void GameScene::setEDIT_STATUS(int value) {
    // The status is stored even if the guide clip or its frame is missing, because edit_loop
    // depends on it.
    _EDIT_STATUS = value;
    const char* frame = guideFrame(value);
    if (!frame || !haichiMC) return;
    if (auto in = std::dynamic_pointer_cast<rt::MovieClip>(haichiMC->findChild("_in")))
        if (in->frameOfLabel(frame) != 0) in->gotoAndStop(frame);
}

}  // namespace city
