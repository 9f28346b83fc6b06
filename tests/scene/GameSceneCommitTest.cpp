/*
 * Checks how pending placements become standing buildings, and how counting specials and
 * demolishing everything treat the field. A placement first lives in the temp values of its cells;
 * writeFieldData turns these into real category, level and time stamps, and play_loop then saves,
 * rebuilds the leader links and clears the temp values when fieldUpDataFlg is set. The first test
 * runs these two stages one after the other, so the effect of each can be seen alone.
 */
#include "SceneEditFixture.h"
#include "rules/SpBuildingMasta.h"
#include "runtime/TextField.h"

using city::CellData;
using city::GameScene;

namespace sceneedit {
namespace {

constexpr int HOUSE = 1, SPECIAL = 4, BIG = 5;

class GameSceneCommitTest : public SceneEditTest {
protected:
    // The limits are read only after the field level is set, since they describe the window of
    // that level. Ample money and tickets keep the price from refusing a placement.
    void SetUp() override {
        SceneEditTest::SetUp();
        field->setFieldLv(9);
        top = field->FIELD_UNDER_LIM_Y;
        left = field->FIELD_UNDER_LIM_X;
        sd->setObjectKaihouFlg(HOUSE, BIG, 1);
        sd->money(1e40);
        sd->gem(500);
    }
    /// A 2 x 2 house and, on a later row, special 1, both pending; money and tickets exactly the totals.
    void layOut() {
        // The house covers rows top and top + 1, so the special on row top + 3 overlaps nothing
        // and is the last building the commit announces.
        place(HOUSE, BIG, top, left);
        place(SPECIAL, 1, top + 3, left);
        sd->money(game->totalSettiCost);
        sd->gem(game->totalSettiTicket);
    }
    int top = 0, left = 0;
};

TEST_F(GameSceneCommitTest, TheCommitWritesAFirstYieldAnnouncesTheLastBuildingAndIsSaved) {
    layOut();
    sd->now = 5e12;
    game->writeFieldData();
    // The direct call above bypasses the normal flow, so the flag that makes play_loop save is
    // raised by hand.
    game->fieldUpDataFlg = 1;
    for (int i = top; i < top + 2; ++i)
        for (int k = left; k < left + 2; ++k) {
            const CellData& c = cell(i, k);
            EXPECT_EQ(c.categoly(), HOUSE);
            EXPECT_EQ(c.level(), 1);
            EXPECT_DOUBLE_EQ(c.TimeStamp(), 5e12);
            EXPECT_DOUBLE_EQ(c.GROW_START_TIME(), 5e12);
            EXPECT_GT(c.pool_human, 0) << "every footprint cell gets its first yield";
        }
    const CellData& sp = cell(top + 3, left);
    EXPECT_EQ(sp.categoly(), SPECIAL);
    EXPECT_DOUBLE_EQ(sp.pool_human + sp.pool_income + sp.pool_hyouban, 0) << "specials yield nothing";
    EXPECT_EQ(game->newsViewFlg, 2) << "the special, on the last row, raised the news line";
    EXPECT_EQ(game->newsMC->textField("_in.naiyouMC.tfMC.news_txt")->text(), app->pro->specialNewsMasta.getNaiyo(1));

    game->play_loop();  // the committed-change step saves, clears the twins and redraws
    EXPECT_EQ(game->fieldUpDataFlg, 0);
    EXPECT_EQ(cell(top + 1, left + 1).MY_LEADER, &cell(top, left)) << "the save rebuilt the links";
    EXPECT_EQ(sp.relative, CellData::RELATIVE_TYPE_LEADER);
    EXPECT_EQ(cell(top, left).tempCategoly, 0);
    EXPECT_EQ(field->getCellObject(top, left)->categolyNo, HOUSE) << "drawn as a building";
    EXPECT_EQ(field->getCellObject(top, left)->patternNo, BIG);
}

// The cell at left + 2 is empty but carries stale stamps of 77 and 88. The commit zeroes them, so
// that a later building there cannot inherit them.
TEST_F(GameSceneCommitTest, WithNothingPendingTheCommitOnlyTidiesEmptyCells) {
    build(top, left, HOUSE, 1);
    cell(top, left + 2).setTimeStamp(77);
    cell(top, left + 2).setGrowStartTime(88);
    game->writeFieldData();
    EXPECT_EQ(game->newsViewFlg, 0);
    EXPECT_DOUBLE_EQ(cell(top, left + 2).TimeStamp(), 0);
    EXPECT_DOUBLE_EQ(cell(top, left + 2).GROW_START_TIME(), 0);
    EXPECT_EQ(cell(top, left).categoly(), HOUSE);
    EXPECT_DOUBLE_EQ(cell(top, left).TimeStamp(), 0) << "standing buildings are not touched";
}

TEST_F(GameSceneCommitTest, SpecialsInUseCountStandingAndPendingOnes) {
    build(top, left, SPECIAL, 2);
    place(SPECIAL, 3, top + 3, left + 3);
    game->checkUsingSpecials();
    const int n = app->pro->getSpBuildingMasta().MAX_PATTERN;
    // The array is indexed by pattern number starting at 1, hence one slot more than there are
    // patterns. Pattern 2 stands and pattern 3 is pending, and both count as in use.
    ASSERT_EQ(static_cast<int>(game->usingArray.size()), n + 1);
    for (int p = 1; p <= n; ++p) EXPECT_EQ(game->usingArray[p], p == 2 || p == 3 ? 1 : 0) << p;
}

TEST_F(GameSceneCommitTest, DemolishAllClearsEveryBuildingButTheMayorsHouse) {
    const int c = sd->CENTER_CELL;
    // With nothing to demolish, the call must neither play the sound nor ask for a save.
    clearSounds();
    game->toFieldAllClear();
    EXPECT_FALSE(played("break2")) << "only the mayor's house stands";
    EXPECT_EQ(game->fieldUpDataFlg, 0);

    build(top, left, HOUSE, BIG);
    build(top, left + 3, HOUSE, 1);
    game->toFieldAllClear();
    EXPECT_TRUE(played("break2"));
    EXPECT_EQ(game->fieldUpDataFlg, 1);
    // The range spans the 2 x 2 house, the empty column left + 2 and the 1 x 1 house at left + 3.
    for (int i = top; i < top + 2; ++i)
        for (int k = left; k < left + 4; ++k) EXPECT_EQ(cell(i, k).categoly(), 0);
    EXPECT_EQ(cell(c, c).categoly(), 99);
    EXPECT_EQ(cell(c + 1, c + 1).categoly(), 99);
}

}  // namespace
}  // namespace sceneedit
