#pragma once
#include <vector>

#include "app/Utility.h"

namespace city {

/// Reputation steps: row n is step n; column 1 the seconds taken off every rank-up wait at that step,
/// column 2 the reputation at which the step begins (ascending, row 1 at 0).
class BaisokuMasta {
public:
    /// One row of "baisokuElem.txt".
    struct OrgData {
        double bai = 0;
        int joken = 0;
    };

    /// An empty table.
    BaisokuMasta() = default;
    /// Builds the table from the parsed file.
    explicit BaisokuMasta(const TextTable& table);

    /// Seconds taken off every rank-up wait at `step`; 0 outside the table.
    double getBairitsu(int step) const;
    /// Reputation at which `step` begins; 0 outside the table.
    int getJoken(int step) const;
    /// The last step of the ascending run whose threshold `hyouban` reaches; never below 1.
    int getSTEP(int hyouban) const;
    /// Number of steps.
    int getSTEPLIMIT() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }

private:
    std::vector<OrgData> rows_;  // index 0 unused
};

}  // namespace city
