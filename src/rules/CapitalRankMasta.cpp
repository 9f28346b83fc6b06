/*
 * Loads city levels from a parsed table and answers lookups by level or by population. The getters
 * share `rank`, whose null result becomes their 0 or empty text.
 */
#include "rules/CapitalRankMasta.h"

#include "rules/MasterCell.h"

namespace city {

CapitalRankMasta::CapitalRankMasta(const TextTable& t) {
    const size_t rows = MasterCell::rowCount(t);
    ranks_.resize(rows + 1);
    for (size_t r = 1; r <= rows; ++r) {
        MyRanks& m = ranks_[r];
        // The index cell is only stored; the row's position decides its level.
        m.index = MasterCell::integer(t, r, 1);
        m._name = MasterCell::text(t, r, 2);
        m.reward = MasterCell::text(t, r, 3);
        m.joken = MasterCell::real(t, r, 4);
        m.skinNo = MasterCell::integer(t, r, 5);
        m.fieldLv = MasterCell::integer(t, r, 6);
        m.tapValue = MasterCell::real(t, r, 7);
    }
    // This public count is also the bound that `rank` checks, so raising it beyond the loaded rows
    // would allow reads past the end.
    MAX_CITY_LV = static_cast<int>(rows);
}

const CapitalRankMasta::MyRanks* CapitalRankMasta::rank(int level) const {
    if (level < 1 || level > MAX_CITY_LV) return nullptr;
    return &ranks_[static_cast<size_t>(level)];
}

std::string CapitalRankMasta::getName(int l) const {
    return rank(l) ? rank(l)->_name : std::string();
}
std::string CapitalRankMasta::getReward(int l) const {
    return rank(l) ? rank(l)->reward : std::string();
}
double CapitalRankMasta::getJinkouJoken(int l) const {
    return rank(l) ? rank(l)->joken : 0;
}
int CapitalRankMasta::getSkinNo(int l) const {
    return rank(l) ? rank(l)->skinNo : 0;
}
int CapitalRankMasta::getFieldLv(int l) const {
    return rank(l) ? rank(l)->fieldLv : 0;
}
double CapitalRankMasta::getTapValue(int l) const {
    return rank(l) ? rank(l)->tapValue : 0;
}

int CapitalRankMasta::getRank(double jinkou) const {
    int level = 1;
    // Level 1 is the floor, even for an empty table. With thresholds 100 and 500 for levels 2 and
    // 3, a population of 100 gives level 2, since an equal value counts as reached.
    for (int l = 2; l <= MAX_CITY_LV; ++l) {
        if (getJinkouJoken(l) > jinkou) break;
        level = l;
    }
    return level;
}

}  // namespace city
