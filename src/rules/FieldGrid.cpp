/*
 * Creates the cells row by row in one flat vector and finds a cell by index arithmetic after a
 * bounds check.
 */
#include "rules/FieldGrid.h"

#include <algorithm>

#include "rules/FieldLvMasta.h"

namespace city {

FieldGrid::FieldGrid(int limY, int limX) : limY_(std::max(limY, 0)), limX_(std::max(limX, 0)) {
    cells_.reserve(static_cast<size_t>(limY_ + 1) * static_cast<size_t>(limX_ + 1));
    for (int i = 0; i <= limY_; ++i)
        for (int k = 0; k <= limX_; ++k) cells_.push_back(std::make_unique<CellData>(i, k));
}

FieldGrid::FieldGrid(const FieldLvMasta& m) : FieldGrid(m.getYLimit(m.FIELD_LV_MAX), m.getXLimit(m.FIELD_LV_MAX)) {}

CellData* FieldGrid::at(int row, int column) {
    if (row < 0 || row > limY_ || column < 0 || column > limX_) return nullptr;
    // A row holds limX_ + 1 cells: with limX_ = 9, cell (2, 3) is at 2 * 10 + 3 = 23.
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(limX_ + 1) + static_cast<size_t>(column)].get();
}

const CellData* FieldGrid::at(int row, int column) const {
    return const_cast<FieldGrid*>(this)->at(row, column);
}

}  // namespace city
