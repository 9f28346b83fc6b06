#pragma once
#include <string>
#include <vector>

#include "app/Utility.h"

namespace city {

/// City levels: row n is city level n. Unknown levels answer 0 or an empty text.
class CapitalRankMasta {
public:
    /// One row of "CapitalRank.txt".
    struct MyRanks {
        int index = 0;
        std::string _name;
        std::string reward;
        double joken = 0;
        int skinNo = 0;
        int fieldLv = 0;
        double tapValue = 0;
    };

    /// An empty table.
    CapitalRankMasta() = default;
    /// Builds the table from the parsed file.
    explicit CapitalRankMasta(const TextTable& table);

    /// Number of city levels.
    int MAX_CITY_LV = 0;

    /// City-level name shown to the player.
    std::string getName(int level) const;
    /// Column 3 (not used).
    std::string getReward(int level) const;
    /// Population threshold (column 4; not used by the rules).
    double getJinkouJoken(int level) const;
    /// City level for a population by the thresholds of column 4 (not used by the rules).
    int getRank(double jinkou) const;
    /// Look of the mayor's house.
    int getSkinNo(int level) const;
    /// Field level reached at this city level.
    int getFieldLv(int level) const;
    /// Money paid for one tap of the mayor's house.
    double getTapValue(int level) const;

private:
    const MyRanks* rank(int level) const;
    std::vector<MyRanks> ranks_;  // index 0 unused
};

}  // namespace city
