#pragma once
#include <vector>

#include "rules/MissionData.h"

namespace city {

/// A ladder of the money form: level, condition mantissa, power of 1000, reward (an integer). The
/// condition of each level is ceil(mantissa x 1000^power), computed once.
class MoneyMission : public MissionData {
public:
    /// Columns 3 and 4 of one level.
    struct OrigData {
        int si_num = 0;
        int bonus = 0;
    };

    /// Builds the ladder from a parsed mission file.
    explicit MoneyMission(const TextTable& table);

    /// Computed conditions, index 0 unused.
    std::vector<double> jokensArray;

    /// The computed condition of `level`; 0 outside the ladder.
    double getJoken(int level) const override;
    /// Reward of min(level, MAX_MISSIONLV); 0 below level 1.
    double getBonus(int level) const override;
    /// An empty text.
    std::string getMissionString() const override { return {}; }

private:
    std::vector<OrigData> origs_;  // index 0 unused
};

}  // namespace city
