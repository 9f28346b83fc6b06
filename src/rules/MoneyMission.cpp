/*
 * Adds a power of 1000 and a reward to the levels the base constructor has already loaded, and
 * computes the conditions once for later lookups.
 */
#include "rules/MoneyMission.h"

#include <algorithm>
#include <cmath>

#include "rules/MasterCell.h"

namespace city {

MoneyMission::MoneyMission(const TextTable& t) : MissionData(t) {
    const size_t n = static_cast<size_t>(MAX_MISSIONLV);
    origs_.resize(n + 1);
    jokensArray.assign(n + 1, 0);
    for (size_t r = 1; r <= n; ++r) {
        origs_[r].si_num = MasterCell::integer(t, r, static_cast<size_t>(USED_DATA_INDEX) + 1);
        origs_[r].bonus = MasterCell::integer(t, r, static_cast<size_t>(USED_DATA_INDEX) + 2);
        // Mantissa 1.5 with power 2 gives 1500000; a product that overflows is stored as 0 on the
        // next line.
        const double joken = std::ceil(myMissions[r].joken * std::pow(1000.0, origs_[r].si_num));
        jokensArray[r] = std::isfinite(joken) ? joken : 0;
    }
}

double MoneyMission::getJoken(int level) const {
    if (level < 1 || level > MAX_MISSIONLV) return 0;
    return jokensArray[static_cast<size_t>(level)];
}

double MoneyMission::getBonus(int level) const {
    // Levels past the top repeat the last reward, whereas getJoken answers 0 there.
    level = std::min(level, MAX_MISSIONLV);
    if (level < 1) return 0;
    return origs_[static_cast<size_t>(level)].bonus;
}

}  // namespace city
