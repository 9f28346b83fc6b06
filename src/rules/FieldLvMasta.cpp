/*
 * Copies the parsed field-size table into typed rows and answers lookups by level through one
 * bounds-checked accessor.
 */
#include "rules/FieldLvMasta.h"

#include "rules/MasterCell.h"

namespace city {

FieldLvMasta::FieldLvMasta(const TextTable& t) {
    const size_t rows = MasterCell::rowCount(t);
    // The extra slot keeps index 0 unused, so a level is its own index.
    rows_.resize(rows + 1);
    for (size_t r = 1; r <= rows; ++r) {
        rows_[r].lv = MasterCell::integer(t, r, 1);
        rows_[r].y_Limit = MasterCell::integer(t, r, 2);
        rows_[r].x_Limit = MasterCell::integer(t, r, 3);
        rows_[r].jinkou_joken = MasterCell::real(t, r, 4);
    }
    FIELD_LV_MAX = 29;
}

const FieldLvMasta::FieldLvData* FieldLvMasta::row(int level) const {
    // A default-built table has a row count of 0, so this refuses all levels before rows_ is
    // indexed.
    if (level < 1 || level > getRowCount()) return nullptr;
    return &rows_[static_cast<size_t>(level)];
}

int FieldLvMasta::getYLimit(int level) const {
    return row(level) ? row(level)->y_Limit : 0;
}
int FieldLvMasta::getXLimit(int level) const {
    return row(level) ? row(level)->x_Limit : 0;
}
double FieldLvMasta::getJouken(int level) const {
    return row(level) ? row(level)->jinkou_joken : 0;
}

}  // namespace city
