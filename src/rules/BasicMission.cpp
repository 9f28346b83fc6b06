/*
 * Adds a numeric reward per level to the ladder of `MissionData`.
 */
#include "rules/BasicMission.h"

#include <algorithm>

#include "rules/MasterCell.h"

namespace city {

BasicMission::BasicMission(const TextTable& t) : MissionData(t) {
    // Sized by the same limit that `getBonus` clamps to, so a clamped level is a valid index.
    origs_.resize(static_cast<size_t>(MAX_MISSIONLV) + 1);
    for (size_t r = 1; r < origs_.size(); ++r)
        origs_[r].bonus = MasterCell::real(t, r, static_cast<size_t>(USED_DATA_INDEX) + 1);
}

double BasicMission::getBonus(int level) const {
    level = std::min(level, MAX_MISSIONLV);
    if (level < 1) return 0;
    return origs_[static_cast<size_t>(level)].bonus;
}

}  // namespace city
