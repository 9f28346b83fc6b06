#pragma once
#include <vector>

#include "app/Utility.h"

namespace city {

/// Yields per 5 seconds of one category: row n is level n, column p is pattern p (residents for houses,
/// tax per resident for shops, reputation for public buildings). The cells are converted once at load.
class GrowMasta {
public:
    /// An empty table.
    GrowMasta() = default;
    /// Builds the table from a parsed Grow file.
    explicit GrowMasta(const TextTable& table);

    /// The yield at `level` for `pattern`; 0 outside the table.
    double getGrowUpValuePerFiveSecond(int level, int pattern) const;
    /// Number of rows (levels).
    int getRowCount() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }

private:
    std::vector<std::vector<double>> rows_;  // [level][pattern], index 0 unused
};

}  // namespace city
