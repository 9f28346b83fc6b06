#pragma once
#include <memory>
#include <vector>

#include "rules/CellData.h"

namespace city {

class FieldLvMasta;

/// The city grid: (LIM_Y + 1) rows of (LIM_X + 1) CellData records indexed [row][column], created once
/// as CellData(row, column) and never replaced, so their addresses stay valid for the grid's life.
/// Row 0 and column 0 exist but lie outside every field window.
class FieldGrid {
public:
    /// A grid with the given largest row and column index (negative limits count as 0).
    FieldGrid(int limY, int limX);
    /// A grid sized by the field-size table at its FIELD_LV_MAX.
    explicit FieldGrid(const FieldLvMasta& fieldLvMasta);

    /// Largest row index.
    int LIM_Y() const { return limY_; }
    /// Largest column index.
    int LIM_X() const { return limX_; }
    /// The record at (row, column); nullptr outside the grid.
    CellData* at(int row, int column);
    /// The record at (row, column); nullptr outside the grid.
    const CellData* at(int row, int column) const;

private:
    int limY_;
    int limX_;
    std::vector<std::unique_ptr<CellData>> cells_;  // row-major
};

}  // namespace city
