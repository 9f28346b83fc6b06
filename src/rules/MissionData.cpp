/*
 * Loads the index and condition of each level, with slot 0 spare so that a level is its own index.
 * Subclass constructors run afterwards and rely on the level count and column offset set here.
 */
#include "rules/MissionData.h"

#include "rules/MasterCell.h"

namespace city {

MissionData::MissionData(const TextTable& t) {
    const size_t rows = MasterCell::rowCount(t);
    myMissions.resize(rows + 1);
    for (size_t r = 1; r <= rows; ++r) {
        myMissions[r].idx = MasterCell::integer(t, r, 1);
        myMissions[r].joken = MasterCell::real(t, r, 2);
    }
    MAX_MISSIONLV = static_cast<int>(rows);
    USED_DATA_INDEX = 2;
}

double MissionData::getJoken(int level) const {
    if (level < 1 || level > MAX_MISSIONLV) return 0;
    return myMissions[static_cast<size_t>(level)].joken;
}

}  // namespace city
