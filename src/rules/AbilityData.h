#pragma once
#include <string>
#include <vector>

#include "app/Utility.h"

namespace city {

/// A per-category table of ability costs: line `pattern`, cell `abilityLv`. No master file fills one.
class AbilityData {
public:
    /// One whole parsed line.
    struct CostData {
        std::vector<std::string> cells;
    };

    /// Builds the table of `categoly` from a parsed text.
    AbilityData(int categoly, const TextTable& table);

    /// The category of this table.
    int getCategoly() const { return categoly_; }
    /// Cell `abilityLv` of line `pattern` as a number; 0 when absent.
    double getAbilityCost(int pattern, int abilityLv) const;

private:
    int categoly_;
    std::vector<CostData> rows_;  // index 0 unused
};

}  // namespace city
