/*
 * Checks editing of the field: placing and removing pending buildings, refusing taps, moving,
 * ranking up, unlocking patterns and showing the totals in the panels. A tap only records a
 * placement; the next field step writes it into the temp values of the covered cells, and the
 * totals and panels are derived from these. Committed buildings use separate values in the same
 * cells, so the tests check that one kind of change leaves the other alone. A move is remembered
 * by both the game and the field, and both must forget it when it ends.
 */
#include <set>

#include "SceneEditFixture.h"
#include "rules/RankupTimeMasta.h"
#include "rules/SpBuildingMasta.h"
#include "runtime/TextField.h"

using city::CellData;
using city::GameScene;

namespace sceneedit {
namespace {

constexpr int HOUSE = 1, SPECIAL = 4;
constexpr int SMALL = 1;  // house pattern 1: 1 x 1
constexpr int BIG = 5;    // house pattern 5: 2 x 2

class GameSceneEditTest : public SceneEditTest {
protected:
    // The size assertions tie the SMALL and BIG constants to the building table; if a pattern's
    // size changed there, the setup would stop before the footprint tests gave misleading results.
    // The window limits are read after the field level is set.
    void SetUp() override {
        SceneEditTest::SetUp();
        field->setFieldLv(9);  // a 13 x 13 window: room beside the mayor's house for 2 x 2 buildings
        ASSERT_EQ(masta(HOUSE).getObjectSizeY(BIG), 2);
        ASSERT_EQ(masta(HOUSE).getObjectSizeX(SMALL), 1);
        top = field->FIELD_UNDER_LIM_Y;
        left = field->FIELD_UNDER_LIM_X;
        bottom = field->FIELD_OVER_LIM_Y;
        right = field->FIELD_OVER_LIM_X;
        sd->money(1e40);
        sd->gem(500);
        sd->setObjectKaihouFlg(HOUSE, BIG, 1);
    }
    /// Leaders of the pending twins on every open cell; a cell twinned twice would show as a mismatch.
    int pendingCells() {
        // This counts cells, not buildings, so one pending 2 x 2 adds four. Rows and columns start
        // at 1 and run over the whole field, which also catches twins written outside the open
        // window.
        int n = 0;
        for (int i = 1; i <= sd->LIM_Y; ++i)
            for (int k = 1; k <= sd->LIM_X; ++k) n += cell(i, k).tempCategoly != 0 ? 1 : 0;
        return n;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The last argument names a building whose own cells do not block the footprint, as needed when it
// is being moved. The big house covers rows bottom - 1 and bottom; one row up it would overlap
// itself on row bottom - 1, which fits only when it is passed. That exemption does not extend to
// the mayor's house.
TEST_F(GameSceneEditTest, FootprintTestCoversTheWindowPendingCellsTheMayorAndSelfMoves) {
    const int c = sd->CENTER_CELL;             // the mayor's house covers c - 1 .. c + 1
    cell(top, left + 4).tempCategoly = HOUSE;  // a pending twin
    build(bottom - 1, right - 1, HOUSE, BIG);  // a committed 2 x 2 in the window's last corner
    CellData* big = &cell(bottom - 1, right - 1);

    struct Case {
        const char* what;
        int pattern, row, col;
        const CellData* through;
        bool fits;
    };
    const Case cases[] = {
        {"open 1 x 1 at the window's corner", SMALL, top, left, nullptr, true},
        {"1 x 1 above the window", SMALL, top - 1, left, nullptr, false},
        {"1 x 1 left of the window", SMALL, top, left - 1, nullptr, false},
        {"2 x 2 hanging over the window's right edge", BIG, top, right, nullptr, false},
        {"2 x 2 inside the window", BIG, top, left, nullptr, true},
        {"1 x 1 on a pending cell", SMALL, top, left + 4, nullptr, false},
        {"2 x 2 whose corner is a pending cell", BIG, top, left + 3, nullptr, false},
        {"1 x 1 on the mayor's house", SMALL, c, c, nullptr, false},
        {"2 x 2 touching the mayor's corner", BIG, c - 2, c - 2, nullptr, false},
        {"1 x 1 on a committed building", SMALL, bottom, right, nullptr, false},
        {"the 2 x 2 one cell up over its own old cells", BIG, bottom - 2, right - 1, big, true},
        {"the same without passing itself", BIG, bottom - 2, right - 1, nullptr, false},
        {"the 2 x 2 one cell left, onto the pending-free row", BIG, bottom - 1, right - 2, big, true},
        {"a moved building may not pass other buildings", BIG, c, c + 1, big, false},
    };
    for (const Case& t : cases)
        EXPECT_EQ(game->checkCanPut(HOUSE, t.pattern, t.row, t.col, t.through), t.fits) << t.what;
    EXPECT_FALSE(game->checkCanPut(0, 0, top, left)) << "no kind never fits";
}

// Placement has two stages: the tap sets putObjFlg, and the following step writes the twins. The
// order matters for quick taps, because a second tap must see the first building before it is
// judged.
TEST_F(GameSceneEditTest, PlacingWritesTwinsOneFrameLaterAndATapRemovesOnlyItsOwnBuilding) {
    game->putCategolyNo = HOUSE;
    game->putPatternNo = BIG;
    clearSounds();
    EXPECT_TRUE(tapCell(top, left));
    EXPECT_EQ(game->putObjFlg, 1);
    EXPECT_EQ(cell(top, left).tempCategoly, 0) << "written by the next field frame";
    // A second tap before the write: the waiting placement is written first, so nothing can overlap it.
    EXPECT_TRUE(tapCell(top + 1, left + 1));
    EXPECT_EQ(game->putObjFlg, 0);
    EXPECT_EQ(pendingCells(), 0) << "the tap fell on the just written building and removed it";
    EXPECT_TRUE(played("putobject"));
    EXPECT_TRUE(played("sub_cancel"));

    place(HOUSE, BIG, top, left);
    place(HOUSE, BIG, top, left + 2);
    EXPECT_EQ(pendingCells(), 8);
    // The cost is counted once per building, although each one fills four cells.
    EXPECT_DOUBLE_EQ(game->totalSettiCost, 2 * price(HOUSE, BIG));
    EXPECT_GT(game->totalSettiJinkou, 0);
    EXPECT_EQ(game->writingFlg, 3) << "recount, then one more for the building just written";
    for (int i = top; i < top + 2; ++i)
        for (int k = left; k < left + 2; ++k) {
            // The covered cells point to the top left cell as their leader, which has tempRelative
            // 1 while the others have 2. A tap on a covered cell finds its building through this
            // link.
            EXPECT_EQ(cell(i, k).TEMP_LEADER, &cell(top, left));
            EXPECT_EQ(cell(i, k).tempRelative, i == top && k == left ? 1 : 2);
        }

    // A tap on a covered cell of the second building removes the second one only.
    clearSounds();
    EXPECT_TRUE(tapCell(top + 1, left + 3));
    EXPECT_TRUE(played("sub_cancel"));
    EXPECT_EQ(pendingCells(), 4);
    // The columns left + 1 and left + 2 are neighbours but belong to different buildings, so these
    // checks show that the removal followed the leader and not mere adjacency.
    EXPECT_EQ(cell(top, left + 1).TEMP_LEADER, &cell(top, left));
    EXPECT_EQ(cell(top, left + 2).tempCategoly, 0);
    EXPECT_DOUBLE_EQ(game->totalSettiCost, price(HOUSE, BIG));
    EXPECT_EQ(game->writingFlg, 1);
}

// The effect link belongs to the committed special, not to the pending house on the same cell.
// Removal must therefore clear the temp values only; resetting the whole cell would lose the bonus
// until the links are rebuilt.
TEST_F(GameSceneEditTest, RemovingAPendingBuildingKeepsTheEffectLinksOfACommittedSpecial) {
    const auto& sp = app->pro->getSpBuildingMasta();
    ASSERT_EQ(sp.getEffectArea(1), "AROUND");
    build(top, left, SPECIAL, 1);  // area 1 around it
    CellData& covered = cell(top + 1, left + 1);
    ASSERT_EQ(covered.getCellBonusElements().size(), 1u);
    place(HOUSE, SMALL, top + 1, left + 1);
    EXPECT_TRUE(tapCell(top + 1, left + 1));
    EXPECT_EQ(covered.tempCategoly, 0);
    ASSERT_EQ(covered.getCellBonusElements().size(), 1u);
    EXPECT_EQ(covered.getCellBonusElements()[0], &cell(top, left));
}

// A refusal leaves putObjFlg at 0, plays the cancel sound and stores its reason as the edit
// status. The price itself is enough, so the limit is tested at the price and at one below it.
TEST_F(GameSceneEditTest, RefusedTapsSetTheGuideStateAndMoneyReturnsItToPut) {
    struct Case {
        const char* what;
        int categoly, pattern;
        double money;
        int gem;
        int status;
        bool sound;
    };
    // The first case depends on pattern 2 still being locked.
    ASSERT_EQ(sd->getObjectKaihouFlg(HOUSE, 2), 0);
    const Case cases[] = {
        {"locked kind", HOUSE, 2, 1e40, 500, GameScene::EDIT_LOCK, true},
        {"money one short", HOUSE, SMALL, price(HOUSE, SMALL) - 1, 500, GameScene::EDIT_NOTENOUGH, true},
        {"tickets one short", SPECIAL, 1, 1e40, static_cast<int>(price(SPECIAL, 1)) - 1,
         GameScene::EDIT_NOTENOUGH_TICKET, true},
        {"money exactly the price", HOUSE, SMALL, price(HOUSE, SMALL), 500, GameScene::EDIT_PUT, false},
    };
    for (const Case& t : cases) {
        game->setEDIT_STATUS(GameScene::EDIT_PUT);
        // An accepted tap leaves the flag at 1, which would falsify the next case if it were not
        // reset.
        game->putObjFlg = 0;
        game->putCategolyNo = t.categoly;
        game->putPatternNo = t.pattern;
        sd->money(t.money);
        sd->gem(t.gem);
        clearSounds();
        tapCell(top, left);
        EXPECT_EQ(game->EDIT_STATUS(), t.status) << t.what;
        EXPECT_EQ(played("cancel"), t.sound) << t.what;
        EXPECT_EQ(game->putObjFlg, t.sound ? 0 : 1) << t.what;
    }
    // Short of money, the guide returns to placing as soon as the money suffices (no tap needed).
    game->putObjFlg = 0;
    sd->money(0);
    tapCell(top, left);
    ASSERT_EQ(game->EDIT_STATUS(), GameScene::EDIT_NOTENOUGH);
    // The first call runs with no money and must keep the refusal; the second, with exactly the
    // price, lifts it.
    game->edit_loop();
    EXPECT_EQ(game->EDIT_STATUS(), GameScene::EDIT_NOTENOUGH);
    sd->money(price(HOUSE, SMALL));
    game->edit_loop();
    EXPECT_EQ(game->EDIT_STATUS(), GameScene::EDIT_PUT);
}

TEST_F(GameSceneEditTest, ASecondSpecialOfAPatternIsRefused) {
    place(SPECIAL, 1, top, left);
    EXPECT_DOUBLE_EQ(game->totalSettiTicket, price(SPECIAL, 1));
    ASSERT_GE(game->usingArray.size(), 2u);
    EXPECT_EQ(game->usingArray[1], 1);
    clearSounds();
    // The opposite corner is free and far from the first special, so the refusal can only come
    // from the pattern being in use already.
    tapCell(bottom, right);
    EXPECT_TRUE(played("cancel"));
    EXPECT_EQ(game->putObjFlg, 0);
}

// Category 0 means that no kind is chosen, so there is no table to look up even when a pattern
// number or a waiting placement remains. Both the tap and the write must return false before using
// the leftovers.
TEST_F(GameSceneEditTest, AKindOfCategoryZeroIsNeverLookedUp) {
    // The catalogue closed (category 0) while a pattern, a refusal and an accepted tap were left over.
    game->putCategolyNo = 0;
    game->putPatternNo = 3;
    game->setEDIT_STATUS(GameScene::EDIT_NOTENOUGH);
    EXPECT_FALSE(tapCell(top, left));
    game->putObjFlg = 1;
    game->putx = left;
    game->puty = top;
    EXPECT_FALSE(game->writePutObject());
    EXPECT_EQ(pendingCells(), 0);
    // Empty cells: clearing, ranking up and completing do nothing.
    cell(top, left).setTimeStamp(9);
    game->deleteCellData(top, left);
    game->toRankup(top, left);
    game->toCompleteCell(top, left);
    EXPECT_EQ(game->fieldUpDataFlg, 0);
    EXPECT_EQ(cell(top, left).categoly(), 0);
}

// The 1 x 1 and the 2 x 2 occupy five pending cells in all. Cancelling removes them together with
// the chosen kind, the cost and the edit status, and must not commit them on the way.
TEST_F(GameSceneEditTest, CancelDropsEveryPendingPlacementAndAsksTheCatalogueToClose) {
    place(HOUSE, SMALL, top, left);
    place(HOUSE, BIG, top, left + 2);
    game->setti_cancelFlg = 1;
    game->toSettiCancel();
    EXPECT_EQ(pendingCells(), 0) << "needs the twins reset of the HUD half";
    EXPECT_EQ(game->writingFlg, 0);
    EXPECT_EQ(game->putCategolyNo, 0);
    EXPECT_DOUBLE_EQ(game->totalSettiCost, 0);
    EXPECT_EQ(game->EDIT_STATUS(), 0);
    EXPECT_EQ(cell(top, left).categoly(), 0) << "nothing was committed";
}

// Starts each test with a level 3 house whose move has already begun. The odd values 1234, 77 and
// 555 are written to the leader only, so finding them on other cells proves that they were carried
// along from the leader.
class GameSceneMoveTest : public GameSceneEditTest {
protected:
    void SetUp() override {
        GameSceneEditTest::SetUp();
        build(top, left, HOUSE, BIG, 3);
        lead = &cell(top, left);
        lead->setTimeStamp(0);
        lead->setGrowStartTime(1234);
        lead->pool_human = 77;
        lead->write_time(555);
        startMove(top, left);
    }
    /// The cell menu's move button on the building led at (row, col).
    void startMove(int row, int col) {
        game->idouTargetY = row;
        game->idouTargetX = col;
        field->setIdouTargetObject(row, col);
    }
    // Zero in both coordinates stands for no move, which is unambiguous because the field's cells
    // start at 1.
    bool moving() const { return game->idouTargetX != 0 || game->idouTargetY != 0; }
    CellData* lead = nullptr;
};

// The old and new footprints share the cell at (top + 1, left + 1). The move must therefore keep
// the building's data before clearing the old cells, and must not clear the shared cell after
// writing the new ones.
TEST_F(GameSceneMoveTest, AMoveOntoItsOwnOldCellsKeepsEverythingOfTheBuilding) {
    clearSounds();
    EXPECT_TRUE(tapCell(top + 1, left + 1));
    EXPECT_FALSE(moving());
    EXPECT_FALSE(field->isIdouStandby());
    EXPECT_TRUE(played("putobject"));
    EXPECT_EQ(game->fieldUpDataFlg, 1);
    EXPECT_EQ(cell(top, left).categoly(), 0);
    EXPECT_EQ(cell(top + 1, left).categoly(), 0);
    for (int i = top + 1; i < top + 3; ++i)
        for (int k = left + 1; k < left + 3; ++k) {
            const CellData& c = cell(i, k);
            EXPECT_EQ(c.categoly(), HOUSE);
            EXPECT_EQ(c.level(), 3);
            EXPECT_DOUBLE_EQ(c.GROW_START_TIME(), 1234);
            EXPECT_DOUBLE_EQ(c.pool_human, 77);
            EXPECT_DOUBLE_EQ(c.write_time(), 555);
            EXPECT_EQ(c.MY_LEADER, &cell(top + 1, left + 1));
        }
    frame();  // the committed-change step saves; the moved building survives the rebuild
    EXPECT_EQ(cell(top + 1, left + 1).relative, CellData::RELATIVE_TYPE_LEADER);
    EXPECT_EQ(cell(top + 2, left + 2).level(), 3);
}

// A blocked target is not a cancel: the move stays active so that another cell can be tried. It
// ends with a tap on the building's own leader cell, or when the building is demolished, since a
// later tap would otherwise move something that is gone.
TEST_F(GameSceneMoveTest, ItsOwnLeaderCancelsABlockedTargetWaitsAndLeavingEndsIt) {
    const int c = sd->CENTER_CELL;
    EXPECT_TRUE(tapCell(c, c)) << "blocked by the mayor's house";
    EXPECT_TRUE(moving());
    EXPECT_EQ(lead->categoly(), HOUSE);
    EXPECT_TRUE(tapCell(top, left));
    EXPECT_FALSE(moving());
    EXPECT_FALSE(field->isIdouStandby());
    EXPECT_EQ(lead->level(), 3) << "unchanged";

    // Demolishing the moved building (cell menu or list) ends the move first.
    startMove(top, left);
    game->deleteCellData(top, left);
    EXPECT_FALSE(moving());
    EXPECT_FALSE(field->isIdouStandby());
    EXPECT_EQ(lead->categoly(), 0);

    // Demolish-all ends a move of any building.
    build(bottom, right, HOUSE, SMALL);
    startMove(bottom, right);
    game->toFieldAllClear();
    EXPECT_FALSE(moving());
    EXPECT_EQ(cell(bottom, right).categoly(), 0);

    // Leaving the field mode calls the cancel also without a move: nothing happens.
    game->toIdouCancel();
    EXPECT_FALSE(moving());
}

// Completion counts only while the time stamp is not 0, and sets it to 0. Setting the stamp to 1
// again lets the same house complete twice, which reaches the 2 completions that the next pattern
// needs.
TEST_F(GameSceneEditTest, TwoCompletedBuildingsOfAPatternUnlockTheNextOnePerCheck) {
    build(top, left, HOUSE, SMALL);
    CellData& house = cell(top, left);
    for (int n = 0; n < 2; ++n) {
        house.setTimeStamp(1);
        game->toCompleteCell(top, left);
        EXPECT_EQ(house.TimeStamp(), 0);
    }
    game->toCompleteCell(top, left);  // already complete: not counted again
    EXPECT_EQ(sd->getBuildCounts(HOUSE, SMALL), 2);
    // A second category is made ready as well, to show that one check unlocks a single pattern and
    // leaves the other for the next round.
    sd->setBuildCounts(2, 1, 2);

    int steps = 0;
    while (!game->kaihouCheck_loop() && steps < 100) ++steps;
    EXPECT_EQ(steps, 20) << "the 21st step runs the check";
    EXPECT_EQ(sd->getObjectKaihouFlg(HOUSE, 2), 1);
    EXPECT_EQ(sd->getObjectKaihouFlg(2, 2), 0) << "one pattern per check";
    steps = 0;
    while (!game->kaihouCheck_loop() && steps < 100) ++steps;
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(sd->getObjectKaihouFlg(2, 2), 1);
    EXPECT_FALSE(game->checkObjectKaihou());
    EXPECT_EQ(game->kaihouCheckFlg, 1) << "idle until the next change";
    // Forty calls are more than the 21 a check takes, so a loop that was not idle would have run
    // one by now.
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(game->kaihouCheck_loop());
}

// All patterns are open and the last one has its 2 completions, so a loop running one step too far
// would try to unlock last + 1.
TEST_F(GameSceneEditTest, TheUnlockLoopStaysInsideTheCategorysPatterns) {
    const int last = masta(HOUSE).MAX_PATTERN;
    ASSERT_GT(last, 1);
    for (int k = 1; k <= last; ++k) {
        sd->setObjectKaihouFlg(HOUSE, k, 1);
        sd->setBuildCounts(HOUSE, k, 2);
    }
    if (last + 1 <= 16) sd->setObjectKaihouFlg(HOUSE, last + 1, 0);
    // Zero arms the check again; after a fruitless check the flag stays at 1.
    game->kaihouCheckFlg = 0;
    EXPECT_FALSE(game->checkObjectKaihou());
    if (last + 1 <= 16) {
        EXPECT_EQ(sd->getObjectKaihouFlg(HOUSE, last + 1), 0) << "no pattern past the table";
    }
}

// Each refusal has a single cause: at the top level money or tickets exceed the cost, and below it
// the payment is exactly one short. A refused rank-up must change neither level, money, tickets
// nor save flag.
TEST_F(GameSceneEditTest, RankUpTestsCostAndTopLevelAgainBeforeItPays) {
    const int houseTop = app->pro->getRankupTimeMasta(HOUSE)->getRankLimit();
    const int spTop = app->pro->getSpBuildingMasta().getLimitLv(1);
    struct Case {
        const char* what;
        int categoly, level;
        double moneyLeft;  // money held minus the cost
        int ticketsLeft;
        bool ranks;
    };
    const Case cases[] = {
        {"money exactly the cost", HOUSE, 1, 0, 0, true},
        {"money one short", HOUSE, 1, -1, 0, false},
        {"house at its top level", HOUSE, houseTop, 1e6, 0, false},
        {"special with tickets exactly the cost", SPECIAL, 1, 0, 0, true},
        {"special one ticket short", SPECIAL, 1, 0, -1, false},
        {"special at its top level", SPECIAL, spTop, 0, 100, false},
    };
    for (const Case& t : cases) {
        build(top, left, t.categoly, 1, t.level);
        CellData& c = cell(top, left);
        // The cost is read from the cell after it was built at the case's level. The currency that
        // is not used gets a fixed amount, 1000 money or 50 tickets, so a payment from the wrong
        // purse would show.
        const double money = t.categoly == HOUSE ? c.getRankupCost() + t.moneyLeft : 1000;
        const int gem = t.categoly == SPECIAL ? c.getSpRankupCost() + t.ticketsLeft : 50;
        sd->money(money);
        sd->gem(gem);
        game->fieldUpDataFlg = 0;
        clearSounds();
        game->toRankup(top, left);
        EXPECT_EQ(c.level(), t.level + (t.ranks ? 1 : 0)) << t.what;
        EXPECT_EQ(played("casher"), t.ranks) << t.what;
        EXPECT_EQ(game->fieldUpDataFlg, t.ranks ? 1 : 0) << t.what;
        EXPECT_DOUBLE_EQ(sd->money(), t.ranks && t.categoly == HOUSE ? 0 : money) << t.what;
        EXPECT_EQ(sd->gem(), t.ranks && t.categoly == SPECIAL ? 0 : gem) << t.what;
        // The next case builds on the same cell, so it has to be empty again.
        game->deleteCellData(top, left);
    }
}

// With an area of 1 around (top + 1, left + 1), the marks reach from top to top + 2 and from left
// to left + 2. The cell at (top + 3, left + 3) is two steps away and stays unmarked.
TEST_F(GameSceneEditTest, PendingSpecialsShowTheirAreaUntilCleared) {
    place(SPECIAL, 1, top + 1, left + 1);
    EXPECT_EQ(cell(top, left).redFlg(), 1);
    EXPECT_EQ(cell(top + 2, left + 2).redFlg(), 1);
    EXPECT_EQ(cell(top + 3, left + 3).redFlg(), 0);
    game->stopAllRED();
    EXPECT_EQ(cell(top + 1, left + 1).redFlg(), 0);
}

}  // namespace
}  // namespace sceneedit

namespace sceneedit {
namespace {

// The unnamed namespace opened again above is the same one within a translation unit, so this test
// can use the fixture defined earlier.
TEST_F(GameSceneEditTest, ThePanelsShowThePendingTotalsAndTheSwitchesFollowThem) {
    ASSERT_TRUE(game->statusMC && game->spStatusMC && game->setti_btn && game->setti_cancel_btn);
    auto text = [](const std::shared_ptr<rt::MovieClip>& panel, const char* path) {
        return panel->textField(std::string("_in.") + path)->text();
    };
    place(HOUSE, SMALL, top, left);
    // The money string may contain markup, so it is passed through a text field of its own and the
    // two plain texts are compared.
    rt::TextField money;
    money.setHtmlText(app->pro->getMoneyString(price(HOUSE, SMALL), true));
    EXPECT_EQ(text(game->statusMC, "cost_txt"), money.text());
    const std::string panelLine = text(game->statusMC, "spec_txt");
    // A result of 0 from rfind with start 0 means that the line begins with the plus sign.
    EXPECT_EQ(panelLine.rfind('+', 0), 0u) << panelLine;
    EXPECT_NE(panelLine.find("人"), std::string::npos) << panelLine;
    EXPECT_NE(panelLine.find("/5秒"), std::string::npos) << panelLine;

    game->setti_btn_statusReload();
    EXPECT_TRUE(game->setti_btn->visible());
    EXPECT_TRUE(game->setti_cancel_btn->visible());
    EXPECT_TRUE(game->statusMC->visible());
    EXPECT_FALSE(game->spStatusMC->visible());
    // A second reload without any change must leave the clip on its frame; restarting the opening
    // animation on each call would keep it from ever finishing.
    const int frame = game->setti_btn->currentFrame();
    game->setti_btn_statusReload();
    EXPECT_EQ(game->setti_btn->currentFrame(), frame) << "started once per change, not every frame";

    // Cancelling empties the pending totals, so the next reload has to send the clips to their
    // closing animation.
    game->setti_cancelFlg = 1;
    game->toSettiCancel();
    game->setti_btn_statusReload();
    for (const auto& clip : {game->setti_btn, game->setti_cancel_btn, game->statusMC})
        EXPECT_EQ(clip->currentFrame(), clip->frameOfLabel("closeFrame")) << clip->name();

    // A special kind: its effect with the level-1 value, and the ticket total.
    game->putCategolyNo = SPECIAL;
    game->putPatternNo = 1;
    game->statusMC_reload();
    const std::string effect = text(game->spStatusMC, "effective_txt");
    EXPECT_FALSE(effect.empty());
    // The effect text comes from a template, so a remaining placeholder would mean that the level
    // value was not filled in.
    EXPECT_EQ(effect.find("REPLACE"), std::string::npos) << effect;
    EXPECT_EQ(text(game->spStatusMC, "cost_txt"), "×0");
    place(SPECIAL, 1, top, left);
    EXPECT_EQ(text(game->spStatusMC, "cost_txt"), "×" + std::to_string(static_cast<int>(price(SPECIAL, 1))));
}

}  // namespace
}  // namespace sceneedit
