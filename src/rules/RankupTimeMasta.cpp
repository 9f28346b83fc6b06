/*
 * Turns a parsed text table into wait times in seconds, addressed by level and pattern; the
 * constructor copies the cells once, and look-ups then answer from that copy.
 */
#include "rules/RankupTimeMasta.h"

#include "rules/MasterCell.h"

namespace city {

RankupTimeMasta::RankupTimeMasta(const TextTable& t) {
    const size_t rows = MasterCell::rowCount(t);
    // One extra row puts level n at index n.
    rows_.resize(rows + 1);
    for (size_t r = 1; r <= rows; ++r) {
        const size_t cells = t[r].size();
        rows_[r].assign(cells, 0);
        for (size_t c = 1; c < cells; ++c) rows_[r][c] = MasterCell::integer(t, r, c);
    }
}

int RankupTimeMasta::getHouchiTime(int lv, int pattern) const {
    if (lv < 1 || static_cast<size_t>(lv) >= rows_.size()) return 0;
    const auto& row = rows_[static_cast<size_t>(lv)];
    if (pattern < 1 || static_cast<size_t>(pattern) >= row.size()) return 0;
    return row[static_cast<size_t>(pattern)];
}

}  // namespace city
