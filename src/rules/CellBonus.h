#pragma once

namespace city {

/// Combined special-building bonus of one building; every field is 0 when nothing applies.
struct CellBonus {
    double SP_INCOME_BONUS = 0;      ///< multiplier of a shop's yield
    double SP_JINKOU_BONUS = 0;      ///< multiplier of a house's yield
    double SP_HYOUBAN_BONUS = 0;     ///< multiplier of a public building's yield
    double SP_COSTDOWN_BONUS = 0;    ///< fraction of the rank-up cost that is removed
    double SP_RANKUPTIME_BONUS = 0;  ///< divisor of the rank-up wait (0 = none)
};

}  // namespace city
