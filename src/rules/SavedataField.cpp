// Derived field data of the game state: roles and kinds, special-building areas, bonuses, lists.
#include <algorithm>
#include <cmath>

#include "rules/Pro.h"
#include "rules/Savedata.h"

namespace city {

namespace {

// The bonus lists hold pointers to grid cells, so an entry outlives its building. Only the cell's
// present role, category and pattern show whether the special still stands.
bool isSpecialLeader(const CellData* c) {
    return c && c->relative == CellData::RELATIVE_TYPE_LEADER && c->categoly() == Pro::CATEGOLY_SPECIAL &&
           c->pattern() != 0;
}

}  // namespace

// The order matters: updateDataBase sets the types and roles that createLeadersList filters on,
// and update then computes totals from those roles and the pruned bonus lists.
void Savedata::calcFieldSpec() {
    updateDataBase();
    createLeadersList();
    update();
}

// Category 99 has a fixed 3x3 size. An unknown category or a pattern outside 1..MAX_PATTERN gives
// 0x0, on which updateDataBase blanks the cell and the bonus loops do nothing.
void Savedata::footprint(int categoly, int pattern, int& rows, int& cols) const {
    rows = cols = 0;
    if (categoly == 99) {
        rows = cols = 3;
        return;
    }
    const FieldObjectMasta* m = pro_.getFieldObjectMasta(categoly);
    if (!m || pattern < 1 || pattern > m->MAX_PATTERN) return;
    rows = m->getObjectSizeY(pattern);
    cols = m->getObjectSizeX(pattern);
}

// Rebuilds the roles from category and pattern. The scan goes row by row, so the first unclaimed
// cell of a building is its top-left one; it becomes the leader and claims the rest of the
// footprint.
void Savedata::updateDataBase() {
    // applySpecial sets these again during the scan; without the reset the effect of a removed
    // special would stay.
    FESTA_EXTEND_TIME = 0;
    FESTA_SP_BONUS = 0;
    TAP_SP_BONUS = 0;
    for (int i = 0; i <= LIM_Y; ++i)
        for (int k = 0; k <= LIM_X; ++k) FIELD_DB.at(i, k)->relative = 0;

    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            CellData& cand = *FIELD_DB.at(i, k);
            if (cand.categoly() == 0 || cand.pattern() == 0) {
                cand.setType(CellData::TYPE_BLANK);
                continue;
            }
            if (cand.relative != 0) continue;
            const bool mayor = cand.categoly() == 99;
            if (mayor) cand.setType(CellData::TYPE_CHAIRMAN);
            const int cat = cand.categoly();
            const int pat = cand.pattern();
            const int lv = mayor ? 0 : cand.level();
            int rows = 0;
            int cols = 0;
            footprint(cat, pat, rows, cols);
            // Nothing is claimed until the whole footprint has passed. A 2x2 building met at (4,7)
            // needs (4,7), (4,8), (5,7) and (5,8) inside the grid, unclaimed and of the same
            // category and pattern.
            bool holds = rows > 0 && cols > 0;
            for (int r = 0; holds && r < rows; ++r) {
                for (int c = 0; holds && c < cols; ++c) {
                    const CellData* f = FIELD_DB.at(i + r, k + c);
                    holds = f && f->categoly() == cat && f->pattern() == pat && (f == &cand || f->relative == 0);
                }
            }
            if (!holds) {
                cand.setType(CellData::TYPE_BLANK);
                continue;
            }
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    CellData& f = *FIELD_DB.at(i + r, k + c);
                    f.relative = &f == &cand ? CellData::RELATIVE_TYPE_LEADER : CellData::RELATIVE_TYPE_SUB;
                    f.MY_LEADER = &cand;
                    f.setProperties(cat, pat, lv);
                }
            }
            if (mayor) continue;
            if (cat == Pro::CATEGOLY_SPECIAL) {
                cand.setType(CellData::TYPE_SPECIAL);
                applySpecial(cand, rows, cols);
            } else {
                cand.setType(CellData::TYPE_NORMAL);
            }
        }
    }

    // A special that is gone (demolished, moved, broken) leaves every list now, so each building it
    // covered is marked and recomputes its bonus before the next use.
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            CellData& c = *FIELD_DB.at(i, k);
            auto& list = c.getCellBonusElements();
            for (size_t n = 0; n < list.size();) {
                if (isSpecialLeader(list[n]))
                    ++n;
                else
                    c.removeBonusData(list[n]);
            }
        }
    }
}

// An AROUND special only registers itself on the cells in reach, and calcObjectCellBONUS works out
// its strength later. An ALL special writes its value straight into a city-wide field.
void Savedata::applySpecial(CellData& leader, int rows, int cols) {
    const auto& sp = pro_.getSpBuildingMasta();
    const int pat = leader.pattern();
    const std::string area = sp.getEffectArea(pat);
    // Linear in the level: base 1.5 and adding 0.1 at level 5 give 2.0.
    const double value = sp.getEffectBASE(pat) + leader.level() * sp.getEffectADDING(pat);
    if (area == "AROUND") {
        const int s = sp.getEffectAreaSize(pat);
        const int y = leader.getCellY();
        const int x = leader.getCellX();
        // The reach is s cells beyond each side of the footprint: y = 10, rows = 2 and s = 3 give
        // rows 7 to 14. The clamp keeps the loops on the grid, because the result of at() is
        // dereferenced directly.
        const int y0 = std::max(y - s, 0);
        const int y1 = std::min(y + rows + s - 1, LIM_Y);
        const int x0 = std::max(x - s, 0);
        const int x1 = std::min(x + cols + s - 1, LIM_X);
        for (int i = y0; i <= y1; ++i)
            for (int k = x0; k <= x1; ++k) FIELD_DB.at(i, k)->registBonusData(&leader);
    } else if (area == "ALL" && std::isfinite(value)) {
        const std::string type = sp.getEffectType(pat);
        // Values are assigned, not added, so of two specials of one type the one scanned last
        // counts. The clamp precedes the cast because converting an out-of-range double to int is
        // undefined.
        if (type.find("FES_TIME") != std::string::npos)
            FESTA_EXTEND_TIME = static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
        else if (type.find("FES_BONUS") != std::string::npos)
            FESTA_SP_BONUS = value;
        else if (type.find("TAP") != std::string::npos)
            TAP_SP_BONUS = value;
    }
}

// Sums the effects of the specials that reach a footprint at (celly, cellx). Category and pattern
// come from the arguments, not from the cells, so the position need not hold that building.
CellBonus Savedata::calcObjectCellBONUS(int celly, int cellx, int categoly, int pattern) {
    CellBonus rec;
    std::vector<const CellData*> applied;
    int rows = 0;
    int cols = 0;
    footprint(categoly, pattern, rows, cols);
    const auto& sp = pro_.getSpBuildingMasta();
    auto add = [](double& field, double v) {
        if (std::isfinite(v)) field += v;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            CellData* cell = FIELD_DB.at(celly + r, cellx + c);
            if (!cell) continue;
            auto& list = cell->getCellBonusElements();
            for (size_t n = 0; n < list.size();) {
                CellData* s = list[n];
                // A special counts once per building: if it covers all four cells of a 2x2
                // building, its bonus is added a single time, while different specials add up.
                if (std::find(applied.begin(), applied.end(), s) != applied.end()) {
                    ++n;
                    continue;
                }
                applied.push_back(s);
                if (s->categoly() == 0 || s->pattern() == 0 || s->categoly() != Pro::CATEGOLY_SPECIAL) {
                    cell->removeBonusData(s);  // stale: the entry at n is now the next one
                    continue;
                }
                ++n;
                const int target = sp.getEffectCategoly(s->pattern());
                // 99 targets all categories; 0, given for an unknown target word, matches no
                // building.
                if (target != 99 && target != categoly) continue;
                const SpecialEffective e = pro_.getSpecialEffective(s->pattern(), s->level());
                add(rec.SP_INCOME_BONUS, e.incomeBONUS);
                add(rec.SP_JINKOU_BONUS, e.jinkouBONUS);
                add(rec.SP_HYOUBAN_BONUS, e.hyoubanBONUS);
                add(rec.SP_COSTDOWN_BONUS, e.costBONUS);
                add(rec.SP_RANKUPTIME_BONUS, e.timeBONUS);
            }
        }
    }
    return rec;
}

const CellBonus& Savedata::cachedBonus(CellData& leader) {
    // Any cell of the footprint counts: a special whose area reaches only a covered cell, or that
    // left such a cell, changes the building's bonus as much as one on the leader.
    int rows = 0;
    int cols = 0;
    footprint(leader.categoly(), leader.pattern(), rows, cols);
    bool changed = leader.henkaFlg == 1 || !leader.getCellBonus();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            CellData* f = FIELD_DB.at(leader.getCellY() + r, leader.getCellX() + c);
            if (f && f->MY_LEADER == &leader && f->henkaFlg == 1) changed = true;
        }
    }
    if (changed)
        leader.setCellBonus(
            calcObjectCellBONUS(leader.getCellY(), leader.getCellX(), leader.categoly(), leader.pattern()));
    // Cleared only after the recomputation has read them; left set, they would force a new one at
    // the next call.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            CellData* f = FIELD_DB.at(leader.getCellY() + r, leader.getCellX() + c);
            if (f && f->MY_LEADER == &leader) f->henkaFlg = 0;
        }
    }
    leader.henkaFlg = 0;
    return *leader.getCellBonus();
}

// Collects the active leaders by category and in one common list. It relies on the types and roles
// from updateDataBase.
void Savedata::createLeadersList() {
    for (auto& l : leadersList) l.clear();
    allLeadersList.clear();
    for (int i = 1; i <= LIM_Y; ++i) {
        for (int k = 1; k <= LIM_X; ++k) {
            CellData* c = FIELD_DB.at(i, k);
            if (c->Type() == CellData::TYPE_BLANK || c->Type() == CellData::TYPE_CHAIRMAN ||
                c->relative == CellData::RELATIVE_TYPE_SUB || !c->isActive())
                continue;
            const int cat = c->categoly();
            if (cat < 1 || cat > 4) continue;
            leadersList[static_cast<size_t>(cat)].push_back(c);
            allLeadersList.push_back(c);
        }
    }
    toSortLeadersList();
}

// Puts the newest write_time first. Equal times keep their grid scan order because the sort is
// stable; allLeadersList stays in scan order throughout.
void Savedata::toSortLeadersList() {
    for (int cat = 1; cat <= 4; ++cat) {
        auto& l = leadersList[static_cast<size_t>(cat)];
        std::stable_sort(l.begin(), l.end(),
                         [](const CellData* a, const CellData* b) { return a->write_time() > b->write_time(); });
    }
}

}  // namespace city
