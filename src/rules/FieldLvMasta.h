#pragma once
#include <vector>

#include "app/Utility.h"

namespace city {

/// Field sizes: row n is field level n; columns 2 and 3 the largest row and column index of the grid.
class FieldLvMasta {
public:
    /// One row of "fieldLvElem.txt".
    struct FieldLvData {
        int lv = 0;
        int y_Limit = 0;
        int x_Limit = 0;
        double jinkou_joken = 0;
    };

    /// An empty table.
    FieldLvMasta() = default;
    /// Builds the table from the parsed file.
    explicit FieldLvMasta(const TextTable& table);

    /// The field level at which the game state sizes its grid: 29, whatever the number of rows.
    int FIELD_LV_MAX = 29;

    /// Largest row index at `level`; 0 outside the table.
    int getYLimit(int level) const;
    /// Largest column index at `level`; 0 outside the table.
    int getXLimit(int level) const;
    /// Column 4 (nothing uses it).
    double getJouken(int level) const;
    /// Number of rows.
    int getRowCount() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }

private:
    const FieldLvData* row(int level) const;
    std::vector<FieldLvData> rows_;  // index 0 unused
};

}  // namespace city
