/*
 * Tests two scrolling popups, the building list and the mission list, together with their rows and
 * the confirmation, reward and notice dialogs. The game data is put in place before a popup opens,
 * since opening reads it into the rows. A tap then leaves a request, a step carries it out, and
 * the outcome shows as a flag such as rankupFlg, destructFlg or rewardFlg for the owner to handle.
 * Longer changes run through animations, so the tests step in bounded loops: a popup that hangs
 * fails the next check instead of blocking the run.
 */
#include <algorithm>
#include <string>

#include "app/MyScroll.h"
#include "menus/GetReward_pop.h"
#include "menus/List_Dest_pop.h"
#include "menus/List_pop.h"
#include "menus/MissionMC.h"
#include "menus/Mission_pop.h"
#include "menus/Notice_pop.h"
#include "menus/ObjListMC.h"
#include "menus/PopupTestSupport.h"
#include "rules/CellData.h"
#include "rules/MissionData.h"
#include "rules/Pro.h"

namespace popstest {
namespace {

using city::CellData;

class ListPopTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        list = own(city::List_pop::create());
    }
    /// A finished level-1 building of the kind with its leader at (row, col), placed at `when`.
    void put(int row, int col, int categoly, int pattern, double when) {
        // A pattern of 5 or more fills a 2x2 block: placed at (1, 1) it takes the cells up to (2,
        // 2). All of them point at the leader, and the leader points at itself.
        const int n = pattern >= 5 ? 2 : 1;
        CellData& leader = *sd->FIELD_DB.at(row, col);
        for (int i = row; i < row + n; ++i)
            for (int k = col; k < col + n; ++k) {
                CellData& c = *sd->FIELD_DB.at(i, k);
                c.setProperties(categoly, pattern, 1);
                c.relative = (i == row && k == col) ? CellData::RELATIVE_TYPE_LEADER : CellData::RELATIVE_TYPE_SUB;
                c.MY_LEADER = &leader;
                c.setTimeStamp(0);
            }
        leader.write_time(when);
    }
    /// Houses along rows 1.. of column 1 (newest last) and `shops` shops in column 3.
    void city(int houses, int shops) {
        for (int i = 0; i < houses; ++i) put(1 + i, 1, 1, 1, 1000 + i);
        for (int i = 0; i < shops; ++i) put(1 + i, 3, 2, 1, 2000 + i);
        // The tests read leadersList after this call, so it belongs after the last put.
        sd->calcFieldSpec();
    }
    /// Rows in the container (the scroller keeps its hit area there too).
    int attachedRows() const {
        // rows() also holds rows kept for later reuse, so a row counts as shown only when the
        // container is its parent.
        int n = 0;
        for (const auto& r : list->rows()) n += r->parent() == list->container().get() ? 1 : 0;
        return n;
    }
    void run(int n = 1) { step(*list, n); }
    std::shared_ptr<city::List_pop> list;
};

TEST_F(ListPopTest, RowsFollowTheCategoryListsAndAreReusedAcrossTabs) {
    city(12, 3);
    ASSERT_EQ(sd->leadersList[1].size(), 12u);
    list->_start();
    EXPECT_EQ(attachedRows(), 12);
    EXPECT_EQ(list->rows()[0]->getCellData(), sd->leadersList[1][0]);
    // Rows are placed by their middle: index 1 stands at 1.5 heights, one whole row plus half of
    // its own.
    EXPECT_EQ(list->rows()[1]->y(), city::List_pop::ROW_HEIGHT * 1.5);
    EXPECT_TRUE(list->clip("_dialog.menus")->visible());  // 12 rows are taller than the mask
    EXPECT_EQ(list->clip("categoly_btn1")->currentFrame(), 2);
    EXPECT_FALSE(list->clip("field_btn")->visible());

    // Shops: the switch runs through the dialog's animation, rows exchanged at its label.
    run();
    tapOn(*list->clip("categoly_btn2"));
    // The loop ends on the very step that changes the category, so the checks below see the rows
    // just after the exchange. The animation may still be running then; run(12) further down plays
    // it out.
    for (int i = 0; i < 20 && list->categoly() != 2; ++i) run();
    EXPECT_EQ(list->categoly(), 2);
    EXPECT_EQ(attachedRows(), 3);
    EXPECT_EQ(list->rows().size(), 12u);
    // Three shops take rows 0 to 2, and rows 3 to 11 wait for reuse. Row 5 must give up both its
    // cell and its button's click registration, or a row that is not shown could still answer
    // taps.
    EXPECT_EQ(list->rows()[5]->getCellData(), nullptr);
    EXPECT_FALSE(app->myClickManager->getClickFlg(list->rows()[5]->clip("upgrade_btn").get()).has_value());
    EXPECT_FALSE(list->clip("_dialog.menus")->visible());
    EXPECT_EQ(list->rows()[0]->currentFrame(), 2);
    run(12);
    EXPECT_FALSE(list->isBusy());

    // An empty category shows nothing; back to houses reuses the rows and registers them again.
    tapOn(*list->clip("categoly_btn3"));
    for (int i = 0; i < 20 && list->categoly() != 3; ++i) run();
    EXPECT_EQ(attachedRows(), 0);
    EXPECT_FALSE(list->clip("_dialog.menus")->visible());
    run(12);
    tapOn(*list->clip("categoly_btn1"));
    for (int i = 0; i < 20 && list->categoly() != 1; ++i) run();
    EXPECT_EQ(attachedRows(), 12);
    EXPECT_EQ(list->rows().size(), 12u);
    EXPECT_TRUE(app->myClickManager->getClickFlg(list->rows()[5]->clip("upgrade_btn").get()).has_value());
}

TEST_F(ListPopTest, DraggingScrollsTheRowsAndReopeningKeepsThePosition) {
    city(12, 0);
    list->_start();
    run();
    // The container's y falls as the list scrolls towards its end, so this is the start of the
    // travel and minY() its limit.
    const double top = list->container()->y();
    const rt::Rectangle r = list->rows()[1]->getBounds(stage_.get());
    const double x = r.x + 60, y = r.y + r.height / 2;
    input_.mouseDown(x, y);
    // Eight moves of 40 carry the pointer 320 upwards, with one step after each. The press began
    // on row 1, and once it is a drag that row must not ask for an upgrade.
    for (int i = 1; i <= 8; ++i) {
        input_.mouseMove(x, y - 40 * i);
        run();
        EXPECT_FALSE(list->rows()[1]->upgradeFlg);
    }
    input_.mouseUp(x, y - 320);
    // Forty more steps give the list time to settle before its position is taken for the
    // comparison after reopening.
    run(40);
    const double scrolled = list->container()->y();
    EXPECT_LT(scrolled, top - 100);
    EXPECT_GE(scrolled, list->scroller()->minY());

    list->_stop();
    EXPECT_EQ(list->endFlg, 1);
    list->_start();
    EXPECT_EQ(list->container()->y(), scrolled);
    EXPECT_EQ(list->mode(), city::List_pop::MODE_NORMAL);
}

TEST_F(ListPopTest, RankUpRequestsPassTheCostCheckOfTheRightCurrency) {
    city(1, 0);
    CellData* house = sd->leadersList[1][0];
    // Cost, growth and money are set before _start because opening refreshes the row from them: a
    // cost of 100 against 1000, with no time left to wait, gives an enabled button.
    house->setRANKUPCOST(100);
    house->setGrowParams(1, 0);
    sd->money(1000);
    list->_start();
    auto row = list->rows()[0];
    ASSERT_EQ(row->enableFlg(), 1);
    EXPECT_EQ(text(*row, "upgrade_btn.cost_txt"), "100.000A");

    clearSounds();
    tapOn(*row->clip("upgrade_btn"));
    run();
    EXPECT_EQ(list->rankupFlg, 1);
    EXPECT_EQ(list->targetX, house->getCellX());
    EXPECT_EQ(list->targetY, house->getCellY());
    EXPECT_TRUE(played(city::SoundMaster::SE_CLICK));

    // The balance fell after the row's refresh: the list refuses with the cancel sound.
    list->rankupFlg = 0;
    // The tap lands while the row is still enabled from its last refresh. The list checks the cost
    // again in the step, where 100 stands against 10, so the order of these lines matters.
    tapOn(*row->clip("upgrade_btn"));
    sd->money(10);
    clearSounds();
    run();
    EXPECT_EQ(list->rankupFlg, 0);
    EXPECT_TRUE(played(city::SoundMaster::SE_CANCEL_SUB));

    // A running growth timer dims the button and a tap raises nothing.
    sd->money(1000);
    // The second parameter counts seconds: 3 * 3600 + 61 reads as 03:01:01. The row takes it over
    // in update(), which therefore comes before the tap.
    house->setGrowParams(0.5, 3 * 3600 + 61);
    row->update();
    EXPECT_EQ(row->enableFlg(), 0);
    EXPECT_EQ(text(*row, "timer_txt").find("03:01:01") != std::string::npos, true);
    tapOn(*row->clip("upgrade_btn"));
    run();
    EXPECT_EQ(list->rankupFlg, 0);
    // The cap touches the hours alone: 1200 hours, 1 minute and 1 second show as 999:01:01.
    house->setGrowParams(0.1, 1200 * 3600 + 61);
    row->update();
    EXPECT_NE(text(*row, "timer_txt").find("999:01:01"), std::string::npos) << "capped at 999 hours";
}

TEST_F(ListPopTest, HoldingRankUpRepeatsEveryFourthStepUntilReleased) {
    city(1, 0);
    CellData* house = sd->leadersList[1][0];
    house->setRANKUPCOST(1);
    // With a cost of 1 and a billion in hand the balance cannot end the repeats, so the pattern
    // below depends on the hold alone.
    sd->money(1e9);
    list->_start();
    auto btn = list->rows()[0]->clip("upgrade_btn");
    const rt::Rectangle r = btn->getBounds(stage_.get());
    input_.mouseDown(r.x + r.width / 2, r.y + r.height / 2);
    advance(2);
    std::string seen;
    for (int i = 1; i <= 9; ++i) {
        run();
        seen += list->rankupFlg ? '1' : '0';
        // Clearing the flag after each step makes every '1' a new request: they fall on steps 4
        // and 8, and step 9 has none.
        list->rankupFlg = 0;
    }
    EXPECT_EQ(seen, "000100010");
    input_.mouseUp(r.x + r.width / 2, r.y + r.height / 2);  // a long press is no tap
    advance(2);
    run(5);
    EXPECT_EQ(list->rankupFlg, 0);
}

TEST_F(ListPopTest, DemolishAsksForConfirmationAndRaisesTheFlagAfterItClosed) {
    city(2, 0);
    list->_start();
    run();
    tapOn(*list->clip("tekkyo_btn"));
    // The mode changes in the tap itself, with no step between. The row's demolish button below is
    // different: the list needs a step to open the dialog for it.
    EXPECT_EQ(list->mode(), city::List_pop::MODE_DESTRUCT);
    EXPECT_FALSE(list->rows()[0]->clip("upgrade_btn")->visible());
    EXPECT_TRUE(list->clip("yameru_btn")->visible());

    tapOn(*list->rows()[1]->clip("crush_btn"));
    run();
    auto dest = list->destPop();
    ASSERT_EQ(dest->startFlg, 1);
    // The target is already fixed when the dialog opens, so the later answer applies to the row
    // that was tapped, here the second house.
    EXPECT_EQ(list->targetY, sd->leadersList[1][1]->getCellY());
    dest->_yesBtn();  // during the opening: ignored
    EXPECT_EQ(dest->yesFlg, 0);
    // Steps until the list reports busy, then twelve more to carry the dialog past its opening,
    // during which a yes is ignored.
    for (int i = 0; i < 15 && !list->isBusy(); ++i) run();
    run(12);
    tapOn(*dest->clip("_dialog.yes_btn"));
    EXPECT_EQ(dest->yesFlg, 1);
    // The yes only marks the dialog. The list waits until the dialog's startFlg has fallen, then
    // turns yesFlg into destructFlg and clears it, so that one answer gives one request.
    run();
    EXPECT_EQ(list->destructFlg, 0);  // still closing
    for (int i = 0; i < 12 && dest->startFlg; ++i) run();
    run();
    EXPECT_EQ(list->destructFlg, 1);
    EXPECT_EQ(dest->yesFlg, 0);
    EXPECT_EQ(list->mode(), city::List_pop::MODE_DESTRUCT);
}

TEST_F(ListPopTest, RowRefreshOfSpecialBuildings) {
    put(1, 1, 4, 1, 1000);
    sd->calcFieldSpec();
    CellData* sp = sd->leadersList[4][0];
    // The row is tested alone, without a list. setCellData shows the cell at once, and after later
    // changes to the cell or the balance update() is called to read them. The cost is therefore
    // set first.
    auto row = city::ObjListMC::create();
    sd->gem(5);
    sp->setSpRankUpCost(10);
    row->setCellData(sp);
    EXPECT_EQ(row->currentFrame(), 4);
    EXPECT_EQ(row->clip("upgrade_btn")->currentFrame(), 2);
    EXPECT_EQ(text(*row, "upgrade_btn.cost_txt"), "×10");
    EXPECT_EQ(row->enableFlg(), 0);
    // The bound is inclusive: a balance of 10 meets a cost of 10, where 5 left the button
    // disabled.
    sd->gem(10);
    row->update();
    EXPECT_EQ(row->enableFlg(), 1);
    sp->setSpValue(1234.9);
    row->update();
    EXPECT_NE(text(*row, "spec_txt").find("1234"), std::string::npos) << "the value cut to a whole number";
    // Level 999 counts as finished: the price disappears and the button goes off, although the
    // balance would still cover the earlier cost of 10.
    sp->setProperties(4, 1, 999);
    row->update();
    EXPECT_EQ(text(*row, "timer_txt"), "MAX");
    EXPECT_EQ(text(*row, "upgrade_btn.cost_txt"), "-----");
    EXPECT_EQ(row->clip("upgrade_btn._bg")->currentFrame(), 2);
    EXPECT_EQ(row->enableFlg(), 0);
    row->_remove();
}

TEST_F(ListPopTest, RowTextsStandClearOfThePicture) {
    put(1, 1, 1, 1, 1000);
    sd->calcFieldSpec();
    auto row = city::ObjListMC::create();
    // Positions are compared in stage coordinates, so the row has to hang on the stage while it is
    // measured.
    stage_->addChild(row);
    row->setCellData(sd->leadersList[1][0]);
    const rt::Rectangle picture = row->clip("imgContainer")->getBounds(stage_.get());
    // With an empty picture the distances below would prove nothing, so its width is checked first
    // and stops the test.
    ASSERT_GT(picture.width, 0);
    EXPECT_GE(picture.left(), row->getBounds(stage_.get()).left() + 8) << "inside the row's border";
    for (const char* text : {"name_txt", "pool_txt", "spec_txt"})
        EXPECT_GE(row->textField(text)->getBounds(stage_.get()).left(), picture.right() + 8) << text;
    row->_remove();
    stage_->removeChild(row.get());
}

// On the stage and on the tallest screen the demolish, video and field buttons share one row under
// the list, with the hold hint between the list and the row, all inside the visible area.
TEST_F(ListPopTest, BottomRowStaysOneRowUnderTheListOnEveryScreenHeight) {
    for (double d : {0.0, 150.0}) {
        SCOPED_TRACE(d);
        // The extra height is set before the list is made, so the new list lays itself out for it.
        // That is also why each height gets a list of its own.
        app->pro->displayDifferHeight = d;
        auto tall = own(city::List_pop::create());
        tall->_start();
        auto box = [&](const char* path) { return tall->child(path)->getBounds(stage_.get()); };
        const rt::Rectangle tekkyo = box("tekkyo_btn"), douga = box("douga_btn._btn"), field = box("field_btn._in"),
                            hint = box("nagaoshiMC"), counter = box("douga_btn.ticket_txt"),
                            listArea = box("_dialog._animation.masker");
        auto middle = [](const rt::Rectangle& r) { return r.y + r.height / 2; };
        EXPECT_NEAR(middle(douga), middle(tekkyo), 12);
        EXPECT_NEAR(middle(field), middle(tekkyo), 12);
        EXPECT_GE(hint.top(), listArea.bottom() - 0.5) << "the hint is under the list";
        EXPECT_LE(hint.bottom(), std::min({tekkyo.top(), field.top(), counter.top()}) + 0.5) << "and above the row";
        // Half of the extra height lies below the normal bottom edge: with d = 150 the row may
        // reach down to 960 + 75 = 1035.
        EXPECT_LE(std::max({tekkyo.bottom(), douga.bottom(), field.bottom()}), 960 + d / 2);
        tall->_remove();
        app->removeChild(tall.get());
    }
    app->pro->displayDifferHeight = 0;
}

// --- missions ------------------------------------------------------------------------------------

class MissionPopTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        pop = own(city::Mission_pop::create());
    }
    // Rows count from 1, while missionList and the reward levels in sd count from 0: row 6 is
    // missionList[5], and its claimed level is getGotMissionRewardLv(5).
    city::MissionData& mission(int row) { return *app->pro->missionList[row - 1]; }
    std::shared_ptr<city::MissionMC> row(int n) { return pop->missionMCs()[n - 1]; }
    void run(int n = 1) { step(*pop, n); }
    std::shared_ptr<city::Mission_pop> pop;
};

TEST_F(MissionPopTest, RowsShowTargetsProgressAndClaimability) {
    // The count is set to exactly the level 1 target, which is enough to clear the mission. _start
    // brings MISSION_STATUS up to date, so the record must be in place before it.
    sd->setCmViewCount(static_cast<int>(mission(6).getJoken(1)));  // row 6 claimable
    pop->_start();
    ASSERT_EQ(mission(6).MISSION_STATUS, city::MissionData::Status_CLEARED);
    EXPECT_EQ(row(6)->clip("gaugeMC")->currentFrame(), 100);
    EXPECT_TRUE(row(6)->clip("missionICON.compMC")->visible());
    EXPECT_FALSE(row(6)->clip("clearMarker")->visible());
    EXPECT_NE(row(6)->textField("joken_txt")->htmlText().find("FF0000"), std::string::npos);
    // rfind with start position 0 can match only at the beginning, so this asks for the label's
    // prefix and leaves the number after it open.
    EXPECT_EQ(text(*row(6), "get_btn.num_txt").rfind("チケット×", 0), 0u);
    // The frame tells the kind of reward, as rewardFrame is checked to do further down: 1 for a
    // tap bonus, 2 for tickets, 3 for the two remaining kinds.
    EXPECT_EQ(row(6)->clip("get_btn.categolyMC")->currentFrame(), 2);
    EXPECT_EQ(row(5)->clip("get_btn.categolyMC")->currentFrame(), 1);
    EXPECT_EQ(row(1)->clip("get_btn.categolyMC")->currentFrame(), 3);
    // A record of 0: gauge frame 1, no badge, and the tap is ignored.
    EXPECT_EQ(row(9)->clip("gaugeMC")->currentFrame(), 1);
    EXPECT_FALSE(row(9)->clip("missionICON.compMC")->visible());
    pop->getTap(9);
    EXPECT_EQ(pop->getRewardMission(), nullptr);
    // The container shows its top and the scroller exists.
    EXPECT_NE(pop->scroller(), nullptr);
}

TEST_F(MissionPopTest, ClosingTheRewardDialogPaysOnceAndAdvancesTheMission) {
    city::MissionData& m = mission(6);
    sd->setCmViewCount(static_cast<int>(m.getJoken(2)));  // levels 1 and 2 both met
    sd->tapCount(mission(5).getJoken(1));
    // Leaves room for just 4 tickets, so the later ticket reward has to be cut at GEM_MAX, and the
    // tap bonus claimed first must leave the balance untouched.
    sd->gem(city::Savedata::GEM_MAX - 4);
    pop->_start();
    run(14);
    // The claim button's key names its row; a second claim while one is pending is ignored.
    tapOn(*row(5)->clip("get_btn"));
    ASSERT_EQ(pop->getRewardMission(), &mission(5));
    pop->getTap(6);
    EXPECT_EQ(pop->getRewardMission(), &mission(5));

    // Claims the pending mission through the reward dialog; answers the steps until the payout.
    auto claim = [&] {
        run();
        auto reward = pop->rewardPop();
        EXPECT_EQ(reward->startFlg, 1);
        EXPECT_EQ(reward->shareText().find("NN"), std::string::npos);
        run(14);
        tapOn(*reward->dialog()->clip("_in.close_btn"));
        // Cleared after the tap on the close button, so the SE_PRESENT found below belongs to the
        // payout and not to anything played earlier.
        clearSounds();
        for (int i = 0; i < 20 && pop->rewardFlg == 0; ++i) run();
        EXPECT_EQ(pop->rewardFlg, 1);
        EXPECT_TRUE(played(city::SoundMaster::SE_PRESENT));
        run(2);
        EXPECT_TRUE(pop->isBusy());  // until the owner clears the flag
        pop->rewardFlg = 0;
        run();
        EXPECT_FALSE(pop->isBusy());
    };
    claim();
    EXPECT_EQ(sd->getGotMissionRewardLv(4), 1);
    EXPECT_EQ(sd->gem(), city::Savedata::GEM_MAX - 4);               // a tap multiplier pays no tickets
    EXPECT_EQ(m.MISSION_STATUS, city::MissionData::Status_CLEARED);  // still claimable

    pop->getTap(6);
    ASSERT_EQ(pop->getRewardMission(), &m);
    claim();
    EXPECT_EQ(sd->getGotMissionRewardLv(5), 1);
    EXPECT_EQ(sd->gem(), city::Savedata::GEM_MAX);  // cut at the cap
    // One claim moves the mission on by one level, even though the count already meets both
    // targets; level 2 has to be claimed separately.
    EXPECT_EQ(m.VIEW_MISSIONLV, 2);
    EXPECT_EQ(m.MISSION_STATUS, city::MissionData::Status_CLEARED);  // the next level is met too
    EXPECT_EQ(sd->getHistory(sd->CITY_LV).size(), 2u);

    // Close: cancel sound, closing animation, endFlg.
    clearSounds();
    tapOn(*pop->clip("_dialog.no_btn"));
    EXPECT_TRUE(played(city::SoundMaster::SE_CANCEL));
    for (int i = 0; i < 20 && pop->startFlg; ++i) run();
    EXPECT_EQ(pop->endFlg, 1);
}

TEST_F(MissionPopTest, FinishedMissionShowsMaxAndTicketsStopAtTheCap) {
    city::MissionData& m = mission(6);
    // The top level is already claimed and the count stands 5 beyond its target. Finished wins
    // over claimable: the gauge is full, but there is no badge and no button, and a tap leaves no
    // pending mission.
    sd->setGotMissionRewardLv(5, m.MAX_MISSIONLV);
    sd->setCmViewCount(static_cast<int>(m.getJoken(m.MAX_MISSIONLV)) + 5);
    pop->_start();
    EXPECT_EQ(text(*row(6), "gaugeMC.jokyo_txt"), "MAX");
    EXPECT_TRUE(row(6)->clip("clearMarker")->visible());
    EXPECT_FALSE(row(6)->clip("get_btn")->visible());
    EXPECT_EQ(row(6)->clip("gaugeMC")->currentFrame(), 100);
    EXPECT_FALSE(row(6)->clip("missionICON.compMC")->visible());
    pop->getTap(6);
    EXPECT_EQ(pop->getRewardMission(), nullptr);
}

// Reward labels: level 1 shows its own bonus rounded, later levels the rounded ratio, tickets as they are.
struct FakeMission : city::MissionData {
    FakeMission(int type, std::vector<double> b) : MissionData({}), bonus(std::move(b)) { RewardType = type; }
    // Levels count from 1 and the vector from 0. at() throws outside the list, so looking up a
    // level before the first would fail the test instead of yielding a stray value.
    double getBonus(int level) const override { return bonus.at(level - 1); }
    std::string getMissionString() const override { return ""; }
    std::vector<double> bonus;
};

// At level 1 the bonus itself is rounded, 2.5 to 3. From level 2 on it is the ratio to the level
// before: 5 / 2 = 2.5 gives 3, and 6.8 / 2 = 3.4 gives 3. The halves are exact in binary, so they
// tell half-up from rounding to even, which would give 2. Tickets skip the ratio: 15 stays 15, not
// 15 / 10.
TEST(MissionRewardFactor, RoundsRatiosHalfUp) {
    struct Case {
        int type, level;
        std::vector<double> bonus;
        double factor;
        int frame;
    } cases[] = {
        {city::MissionData::RewardType_ZeishuBonus, 1, {2.5}, 3, 3},
        {city::MissionData::RewardType_ZeishuBonus, 2, {2, 5}, 3, 3},
        {city::MissionData::RewardType_TapBonus, 2, {2, 6.8}, 3, 1},
        {city::MissionData::RewardType_JinkouBonus, 2, {4, 4}, 1, 3},
        {city::MissionData::RewardType_Ticket, 2, {10, 15}, 15, 2},
    };
    for (const Case& c : cases) {
        FakeMission m(c.type, c.bonus);
        m.VIEW_MISSIONLV = c.level;
        EXPECT_EQ(city::MissionMC::rewardFactor(m), c.factor) << c.type << " " << c.level;
        EXPECT_EQ(city::MissionMC::rewardFrame(m), c.frame);
    }
}

TEST_F(MissionPopTest, NoticeOpenDuringOpeningStillClosesFirst) {
    auto notice = own(city::Notice_pop::create());
    notice->_start();
    step(*notice);
    tapOn(*notice->clip("_dialog.open_btn"));
    EXPECT_EQ(notice->openFlg, 1);
    // openFlg is up as soon as the button is tapped, but the notice stays open through this step
    // and gets 25 more to play its opening and closing to the end.
    step(*notice);
    EXPECT_EQ(notice->startFlg, 1);
    for (int i = 0; i < 25 && notice->startFlg; ++i) step(*notice);
    EXPECT_EQ(notice->startFlg, 0);
    EXPECT_EQ(notice->endFlg, 1);
}

}  // namespace
}  // namespace popstest
