/*
 * Extends the base table of object kinds with ten numeric columns per pattern. The constructor
 * reads them all once; afterwards each getter goes through `build`, which turns an unknown pattern
 * into null and so into an answer of 0.
 */
#include "rules/BuildingMasta.h"

#include "rules/MasterCell.h"

namespace city {

BuildingMasta::BuildingMasta(const TextTable& t) : FieldObjectMasta(t) {
    builds_.resize(static_cast<size_t>(MAX_PATTERN) + 1);
    for (size_t r = 1; r <= static_cast<size_t>(MAX_PATTERN); ++r) {
        BuildData& b = builds_[r];
        // Offsets 1 to 10 from the base's `READ_INDEX` give columns 10 to 19, so a column inserted
        // in the file would shift every field after it.
        const size_t c = READ_INDEX;
        b.rankup_base = MasterCell::real(t, r, c + 1);
        b.seisan_keisuu = MasterCell::real(t, r, c + 2);
        b.seisan_kotei = MasterCell::real(t, r, c + 3);
        b.jinkou_keisuu = MasterCell::real(t, r, c + 4);
        b.jinkou_kotei = MasterCell::real(t, r, c + 5);
        b.cost_keisuu = MasterCell::real(t, r, c + 6);
        b.cost_kotei = MasterCell::real(t, r, c + 7);
        b.constructTime = MasterCell::real(t, r, c + 8);
        b.chimeido_keisuu = MasterCell::real(t, r, c + 9);
        b.chimeido_kotei = MasterCell::real(t, r, c + 10);
    }
}

// The base lookup alone decides whether a pattern exists. `builds_` is indexed without a check of
// its own, so `object` must return null outside 1 to `MAX_PATTERN`.
const BuildingMasta::BuildData* BuildingMasta::build(int p) const {
    return object(p) ? &builds_[static_cast<size_t>(p)] : nullptr;
}

double BuildingMasta::getRankUpBaseCost(int p) const {
    return build(p) ? build(p)->rankup_base : 0;
}
double BuildingMasta::getSeisanKeisuu(int p) const {
    return build(p) ? build(p)->seisan_keisuu : 0;
}
// Fields ending in `_kotei` are exposed as RankupBONUS, except `cost_kotei`, which
// `getCostRankupPenalty` returns.
double BuildingMasta::getSeisanRankupBONUS(int p) const {
    return build(p) ? build(p)->seisan_kotei : 0;
}
double BuildingMasta::getJinkouKeisuu(int p) const {
    return build(p) ? build(p)->jinkou_keisuu : 0;
}
double BuildingMasta::getJinkouRankupBONUS(int p) const {
    return build(p) ? build(p)->jinkou_kotei : 0;
}
double BuildingMasta::getCostKeisuu(int p) const {
    return build(p) ? build(p)->cost_keisuu : 0;
}
double BuildingMasta::getCostRankupPenalty(int p) const {
    return build(p) ? build(p)->cost_kotei : 0;
}
double BuildingMasta::getConstructTime(int p) const {
    return build(p) ? build(p)->constructTime : 0;
}
double BuildingMasta::getChimeidoKeisuu(int p) const {
    return build(p) ? build(p)->chimeido_keisuu : 0;
}
double BuildingMasta::getChimeidoRankupBONUS(int p) const {
    return build(p) ? build(p)->chimeido_kotei : 0;
}

}  // namespace city
