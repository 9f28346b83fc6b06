#pragma once
#include <vector>

#include "app/Utility.h"

namespace city {

/// Rank-up waits of one category: row n is level n, column p is pattern p, each cell the seconds a
/// building must grow at that level before it may rank up.
class RankupTimeMasta {
public:
    /// An empty table (no levels).
    RankupTimeMasta() = default;
    /// Builds the table from a parsed Houchi file.
    explicit RankupTimeMasta(const TextTable& table);

    /// Seconds of the wait at `lv` for `pattern`; 0 outside the table.
    int getHouchiTime(int lv, int pattern) const;
    /// Number of rows: the highest level of the category's buildings.
    int getRankLimit() const { return static_cast<int>(rows_.size()) - 1 < 0 ? 0 : static_cast<int>(rows_.size()) - 1; }

private:
    std::vector<std::vector<int>> rows_;  // [level][pattern], index 0 unused
};

}  // namespace city
