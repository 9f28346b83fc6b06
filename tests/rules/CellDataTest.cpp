/*
 * Checks the city grid and its cells on their own, with no drawing. The helper place builds a
 * block in which the covered cells share one kind and point to the leader in the top-left corner.
 * The grid tests look at size, bounds and the way a red mark reaches the leader; the cell tests
 * take one cell through changes of kind, level, bonus sources and timers. henkaFlg is put back to
 * 0 by hand between steps, so a 1 shows that a later call raised it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "rules/CellData.h"
#include "rules/FieldGrid.h"
#include "rules/RulesTestSupport.h"

using city::CellData;
using city::FieldGrid;

namespace {
// Writes a building of `side` x `side` cells with its leader at (row, col), as placing one does.
void place(FieldGrid& g, int row, int col, int side, int categoly, int pattern) {
    CellData* leader = g.at(row, col);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            // The whole block must fit inside the grid, because at answers null for a position
            // outside it.
            CellData* cell = g.at(row + r, col + c);
            cell->setProperties(categoly, pattern, 1);
            cell->relative = (r == 0 && c == 0) ? CellData::RELATIVE_TYPE_LEADER : CellData::RELATIVE_TYPE_SUB;
            cell->MY_LEADER = leader;
        }
}
}  // namespace

TEST(FieldGridTest, SizedByTheFieldLevelTableAndBoundsChecked) {
    FieldGrid grid(rulestest::shippedPro().fieldLvMasta);
    // The limit is the highest valid index, not a count: with 17, row 17 exists, row 18 is null
    // and a side has 18 cells.
    EXPECT_EQ(grid.LIM_Y(), 17);
    EXPECT_EQ(grid.LIM_X(), 17);
    ASSERT_NE(grid.at(17, 3), nullptr);
    EXPECT_EQ(grid.at(17, 3)->getCellY(), 17);
    EXPECT_EQ(grid.at(17, 3)->getCellX(), 3);
    EXPECT_EQ(grid.at(0, 0)->getCellData(), 0);
    for (auto [r, c] : {std::pair{18, 0}, {0, 18}, {-1, 5}, {5, -1}}) EXPECT_EQ(grid.at(r, c), nullptr);
    // Without a field table the grid still holds its one cell.
    FieldGrid empty(city::FieldLvMasta{});
    EXPECT_NE(empty.at(0, 0), nullptr);
    EXPECT_EQ(empty.at(1, 1), nullptr);
}

TEST(FieldGridTest, MarkingACoveredCellMarksItsLeaderOnly) {
    FieldGrid grid(17, 17);
    place(grid, 4, 6, 2, 1, 5);
    CellData* leader = grid.at(4, 6);
    EXPECT_EQ(grid.at(5, 7)->MY_LEADER, leader);
    // Category 1 x 10000 + pattern 5 x 100 = 10500; the level has no part in the code.
    EXPECT_EQ(grid.at(5, 7)->getCellData(), 10500);
    grid.at(5, 7)->redFlg(1);
    EXPECT_EQ(leader->redFlg(), 1);
    EXPECT_EQ(grid.at(5, 7)->redFlg(), 1);
    // Reading is not passed on to the leader: this cell shares the marked leader and still reads
    // 0, so the 1 at (5, 7) is that cell's own mark.
    EXPECT_EQ(grid.at(4, 7)->redFlg(), 0);
    EXPECT_EQ(grid.at(5, 6)->redFlg(), 0);
    // An uncommitted placement's leader is marked the same way.
    grid.at(9, 9)->TEMP_LEADER = grid.at(8, 8);
    grid.at(9, 9)->redFlg(1);
    EXPECT_EQ(grid.at(8, 8)->redFlg(), 1);
    leader->redFlg(0);  // the leader points to itself
    EXPECT_EQ(leader->redFlg(), 0);
}

TEST(CellDataTest, ChangeMarkFollowsKindAndLevel) {
    CellData cell(3, 4);
    cell.setProperties(2, 7, 1);
    EXPECT_EQ(cell.henkaFlg, 1);
    cell.henkaFlg = 0;
    // Writing the same kind and level again leaves the mark down, while a step from level 1 to 2
    // alone raises it.
    cell.setProperties(2, 7, 1);
    EXPECT_EQ(cell.henkaFlg, 0);
    cell.setProperties(2, 7, 2);
    EXPECT_EQ(cell.henkaFlg, 1);

    CellData special(1, 1), other(2, 2);
    cell.henkaFlg = 0;
    cell.registBonusData(&special);
    cell.registBonusData(&special);
    EXPECT_EQ(cell.getCellBonusElements().size(), 1u);
    EXPECT_EQ(cell.henkaFlg, 1);
    cell.henkaFlg = 0;
    cell.removeBonusData(&other);
    EXPECT_EQ(cell.henkaFlg, 0);
    cell.removeBonusData(&special);
    EXPECT_EQ(cell.henkaFlg, 1);
    EXPECT_TRUE(cell.getCellBonusElements().empty());
}

TEST(CellDataTest, TypesStampsAndGrowth) {
    CellData cell(8, 8);
    cell.setProperties(1, 3, 5);
    cell.pool_human = 40;
    cell.relative = CellData::RELATIVE_TYPE_SUB;
    cell.setTimeStamp(1);
    EXPECT_FALSE(cell.isActive());
    cell.setType(CellData::TYPE_CHAIRMAN);
    EXPECT_EQ(cell.categoly(), 99);
    EXPECT_EQ(cell.pattern(), 99);
    EXPECT_EQ(cell.level(), 1);
    EXPECT_EQ(cell.relative, 0);
    EXPECT_EQ(cell.TimeStamp(), 0);
    EXPECT_FALSE(cell.isActive());  // setType leaves the active flag alone
    EXPECT_EQ(cell.getCellData(), 999900);
    cell.setType(CellData::TYPE_BLANK);
    EXPECT_EQ(cell.categoly(), 0);
    EXPECT_EQ(cell.level(), 0);
    // The pooled people outlive both setType calls, although kind, level, relative and time stamp
    // are reset.
    EXPECT_EQ(cell.pool_human, 40);
    cell.setTimeStamp(0);
    EXPECT_TRUE(cell.isActive());

    cell.setGrowParams(0.5, 12.9);
    // Seconds are cut to a whole int: 12.9 gives 12, NaN gives 0 and 1e30 stops at the largest
    // 32-bit value.
    EXPECT_EQ(cell.GROW_NOKORI_SEC(), 12);
    cell.setGrowParams(0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(cell.GROW_NOKORI_SEC(), 0);
    cell.setGrowParams(0, 1e30);
    EXPECT_EQ(cell.GROW_NOKORI_SEC(), 2147483647);
    cell.setSkipTicketNum(-3);
    EXPECT_EQ(cell.getSkipTicketCost(), 0);
    EXPECT_FALSE(cell.getCellBonus().has_value());
}
