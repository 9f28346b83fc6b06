/*
 * Keeps parsed lines whole and converts a cell to a number only when asked.
 */
#include "rules/AbilityData.h"

#include "rules/MasterCell.h"

namespace city {

AbilityData::AbilityData(int categoly, const TextTable& t) : categoly_(categoly) {
    rows_.resize(MasterCell::rowCount(t) + 1);
    for (size_t r = 1; r < rows_.size(); ++r) rows_[r].cells = t[r];
}

double AbilityData::getAbilityCost(int pattern, int abilityLv) const {
    if (pattern < 1 || static_cast<size_t>(pattern) >= rows_.size()) return 0;
    // `MasterCell::real` reads from a table, so the line is copied in as row 1 of a temporary one.
    TextTable one{{}, rows_[static_cast<size_t>(pattern)].cells};
    return abilityLv < 0 ? 0 : MasterCell::real(one, 1, static_cast<size_t>(abilityLv));
}

}  // namespace city
