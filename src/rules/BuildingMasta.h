#pragma once
#include <vector>

#include "rules/FieldObjectMasta.h"

namespace city {

/// Building kinds of categories 1 to 3 (houses, shops, public buildings): columns 10 to 19.
class BuildingMasta : public FieldObjectMasta {
public:
    /// Columns 10 to 19 of one row.
    struct BuildData {
        double rankup_base = 0;
        double seisan_keisuu = 0;
        double seisan_kotei = 0;
        double jinkou_keisuu = 0;
        double jinkou_kotei = 0;
        double cost_keisuu = 0;
        double cost_kotei = 0;
        double constructTime = 0;
        double chimeido_keisuu = 0;
        double chimeido_kotei = 0;
    };

    /// Builds the records of the parsed Elem file.
    explicit BuildingMasta(const TextTable& table);

    /// Money needed for the rank-up from level 1.
    double getRankUpBaseCost(int pattern) const;
    /// Column 11 (no rule uses it).
    double getSeisanKeisuu(int pattern) const;
    /// Column 12 (no rule uses it).
    double getSeisanRankupBONUS(int pattern) const;
    /// Column 13 (no rule uses it).
    double getJinkouKeisuu(int pattern) const;
    /// Column 14 (no rule uses it).
    double getJinkouRankupBONUS(int pattern) const;
    /// Factor from one level's rank-up cost to the next.
    double getCostKeisuu(int pattern) const;
    /// Column 16, read beside the factor; enters no result.
    double getCostRankupPenalty(int pattern) const;
    /// Column 17 (construction is instant).
    double getConstructTime(int pattern) const;
    /// Column 18 (no rule uses it).
    double getChimeidoKeisuu(int pattern) const;
    /// Column 19 (no rule uses it).
    double getChimeidoRankupBONUS(int pattern) const;

private:
    const BuildData* build(int pattern) const;
    std::vector<BuildData> builds_;  // index 0 unused
};

}  // namespace city
