/*
 * Loads reputation steps into rows numbered from 1 and finds the step that a reputation reaches.
 */
#include "rules/BaisokuMasta.h"

#include "rules/MasterCell.h"

namespace city {

BaisokuMasta::BaisokuMasta(const TextTable& t) {
    const size_t rows = MasterCell::rowCount(t);
    rows_.resize(rows + 1);
    for (size_t r = 1; r <= rows; ++r) {
        rows_[r].bai = MasterCell::real(t, r, 1);
        rows_[r].joken = MasterCell::integer(t, r, 2);
    }
}

double BaisokuMasta::getBairitsu(int step) const {
    if (step < 1 || step > getSTEPLIMIT()) return 0;
    return rows_[static_cast<size_t>(step)].bai;
}

int BaisokuMasta::getJoken(int step) const {
    if (step < 1 || step > getSTEPLIMIT()) return 0;
    return rows_[static_cast<size_t>(step)].joken;
}

int BaisokuMasta::getSTEP(int hyouban) const {
    int step = 1;
    for (int i = 1; i <= getSTEPLIMIT(); ++i) {
        // Stopping here relies on ascending thresholds: with 0, 10 and 30, a reputation of 15
        // passes rows 1 and 2, then stops, giving step 2.
        if (hyouban < rows_[static_cast<size_t>(i)].joken) break;
        step = i;
    }
    return step;
}

}  // namespace city
