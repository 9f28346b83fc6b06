/*
 * Turns pending placements into committed buildings, tracks which specials are in use, demolishes
 * the whole field and opens or closes the placement buttons and panels. Placements wait in the
 * temp fields of the grid's cells; writeFieldData copies them into the committed fields, seeds the
 * pools and picks one news line. The scans run over the grid from index 1, row by row. The button
 * states are latched, so an animation starts when a state changes and not on each call.
 */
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

/// Stores the wanted state (1 shown, 2 hidden) in `latch`; true when it changed.
bool switchLatch(int& latch, bool show) {
    // A latch holding neither 1 nor 2 counts as changed for either state, so the first call with a
    // fresh 0 acts. Later calls with the same state return false.
    const int want = show ? 1 : 2;
    if (latch == want) return false;
    latch = want;
    return true;
}

/// Opens (shown, from "openFrame") or closes (from "closeFrame", which hides it at its end) a clip.
void openClose(rt::MovieClip* clip, bool show) {
    if (!clip) return;
    clip->gotoAndPlay(show ? "openFrame" : "closeFrame");
    if (show) clip->setVisible(true);
}

}  // namespace

// Commits each cell whose temp category and pattern are both set, and blanks the cells that have
// no committed kind. The temp fields are not cleared here, so a caller that wants to drop
// placements must empty them first, as toSettiCancel does.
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
                // A new building starts at level 1. The nonzero time stamp marks it as under
                // construction until toCompleteCell sets it to 0.
                c->setProperties(cat, pat, 1);
                c->setGrowStartTime(stamp);
                c->write_time(c->tempWriteTime);
                // The bonus is worked out for this cell's own position and its fraction is dropped
                // below, so a bonus of 1.7 counts as 1.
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
                // Each committed cell overwrites the choice, so the last one in scan order decides
                // the news, however many buildings were placed. The pattern is kept for specials
                // alone, whose news is looked up by pattern; the others draw a random row for
                // their category.
                newsCategoly = cat;
                newsPattern = cat == Pro::CATEGOLY_SPECIAL ? pat : 0;
            }
            // This test comes after the commit above, so a cell that has just received its kind is
            // not blanked.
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

// Rebuilds the list from the whole grid, so a removed special becomes available again. edit_loop
// reads it to refuse a second copy of the same special.
void GameScene::checkUsingSpecials() {
    if (!savedata || !main || !main->pro) return;
    const int n = main->pro->getSpBuildingMasta().MAX_PATTERN;
    // With a MAX_PATTERN of 5 this makes six entries, so a pattern number can be used directly as
    // the index.
    usingArray.assign(static_cast<size_t>(n) + 1, 0);  // index 0 unused
    FieldGrid& grid = SceneGrid::grid(*this);
    for (int i = 1; i <= grid.LIM_Y(); ++i)
        for (int k = 1; k <= grid.LIM_X(); ++k) {
            const CellData* c = grid.at(i, k);
            // Committed and pending leaders both count, so a special is already taken while its
            // placement waits for the commit.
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
    // The move and the cell menu are ended first, because both may refer to a building that is
    // about to vanish.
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
            // A footprint runs down and to the right of its leader, so the scan meets the leader
            // first and this call blanks the other cells too. For a 2 by 2 building at row 3,
            // column 4, the cells (3,5), (4,4) and (4,5) are then skipped as empty, which gives
            // one explosion and one count per building.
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
    const bool cancel = writingFlg != 0 || catalogue;
    if (switchLatch(setti_c_statsFlg, cancel)) openClose(setti_cancel_btn.get(), cancel);
    const bool panel = putCategolyNo != 0 || writingFlg != 0;
    if (switchLatch(setti_st_statsFlg, panel)) {
        if (panel) {
            openClose(putCategolyNo == Pro::CATEGOLY_SPECIAL ? spStatusMC.get() : statusMC.get(), true);
        } else {
            // Both panels are closed, because putCategolyNo may be 0 by now and no longer tells
            // which one was opened.
            openClose(statusMC.get(), false);
            openClose(spStatusMC.get(), false);
        }
    }
    if (switchLatch(setti_statsFlg, writingFlg != 0)) openClose(setti_btn.get(), writingFlg != 0);
}

void GameScene::setticost_reload() {}

}  // namespace city
