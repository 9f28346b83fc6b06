// The economy of the game state: tick phases, money in real time, offline credit, time skip and the
// derived field data with its bonus cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "rules/SavedataTestSupport.h"

using city::CellData;
using city::Savedata;

namespace {

class SavedataEconomyTest : public rulestest::SavedataTest {
protected:
    /// Runs `n` ticks 50 ms apart; answers the tick numbers (counted from `first`) that answered true.
    std::set<int> ticks(Savedata& sd, int n, int first = 1) {
        std::set<int> hits;
        for (int t = first; t < first + n; ++t) {
            clock_.advance(50);
            if (sd.play_loop()) hits.insert(t);
        }
        return hits;
    }
    double cityClock(const Savedata& sd) { return sd.myData()["keika_year_millsec"].toNumber(); }
};

TEST_F(SavedataEconomyTest, TickPhasesCountFromTheLatestSave) {
    putCell(2, 2, 1, 1);
    auto sd = make();
    CellData& house = *sd->FIELD_DB.at(2, 2);
    std::set<int> expected;
    for (int t = 10; t <= 620; t += 10) expected.insert(t);  // yields at multiples of 100 lie among them
    EXPECT_EQ(ticks(*sd, 620), expected);
    EXPECT_EQ(house.pool_human, 6);  // ticks 100..600
    EXPECT_EQ(game->flushes, 1);     // only tick 600 saved

    // A save by the scene at tick 7 moves the refresh to tick 17 and the auto-save to tick 607.
    auto sd2 = make();
    EXPECT_TRUE(ticks(*sd2, 7).empty());
    sd2->_save("scene");
    const int saves = game->flushes;
    std::set<int> shifted;
    for (int t = 17; t <= 617; t += 10) shifted.insert(t);
    for (int t = 100; t <= 600; t += 100) shifted.insert(t);  // yields keep counting from creation
    EXPECT_EQ(ticks(*sd2, 610, 8), shifted);
    EXPECT_EQ(game->flushes, saves + 1);  // the auto-save at 607
}

TEST_F(SavedataEconomyTest, MoneyAccruesInRealTimeAndNotWhilePaused) {
    putEarningCity(100, 2);
    auto sd = make();
    EXPECT_EQ(sd->ADD_MONEY_PERSEC, 200);
    clock_.advance(1500);
    sd->play_loop();
    EXPECT_DOUBLE_EQ(sd->money(), 50 + 300);
    clock_.advance(37);
    sd->play_loop();
    EXPECT_DOUBLE_EQ(sd->money(), 350 + 7.4);
    EXPECT_DOUBLE_EQ(sd->getArchiveTotalMoney(), 307.4);
    EXPECT_EQ(sd->getPlayTimeSec(), 1);

    sd->_chudan();
    const double paused = sd->money();
    clock_.advance(30);  // under a second: the resume credits nothing, and the tick must not either
    EXPECT_FALSE(sd->play_loop());
    sd->_active();
    clock_.advance(100);
    sd->play_loop();
    EXPECT_DOUBLE_EQ(sd->money(), paused + 200 * 0.1);
}

struct OfflineCase {
    int cityLv;
    int64_t awaySec;
    int64_t creditedSec;
    bool dialog;
};

class SavedataOfflineTest : public SavedataEconomyTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(SavedataOfflineTest, AbsenceIsCreditedUpToTheCap) {
    const OfflineCase c = GetParam();
    putEarningCity(10, 1);  // 10 per second
    putCityLv(c.cityLv);
    auto sd = make();
    ASSERT_EQ(sd->CITY_LV, c.cityLv);
    const double money = sd->money();
    const double clockMs = cityClock(*sd);
    sd->_chudan();
    clock_.advance(c.awaySec * 1000);
    sd->_active();
    EXPECT_DOUBLE_EQ(sd->money(), money + 10.0 * c.creditedSec);
    EXPECT_EQ(sd->FIELD_DB.at(2, 2)->pool_human, 10 + c.creditedSec / 5);  // one resident per yield
    EXPECT_EQ(cityClock(*sd), clockMs + c.creditedSec * 1000.0);
    EXPECT_EQ(sd->houchiValue, c.dialog ? 10.0 * c.creditedSec : 0);
    EXPECT_EQ(sd->houchiJinkou, c.dialog ? static_cast<double>(c.creditedSec / 5) : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedataOfflineTest,
                         ::testing::Values(OfflineCase{2, 60, 60, false}, OfflineCase{2, 61, 61, true},
                                           OfflineCase{3, 4 * 3600, 3600, true}, OfflineCase{5, 5 * 3600, 7200, true},
                                           OfflineCase{7, 5 * 3600, 10800, true}),
                         [](const auto& info) {
                             return "Lv" + std::to_string(info.param.cityLv) + "Away" +
                                    std::to_string(info.param.awaySec) + "s";
                         });

TEST_F(SavedataEconomyTest, WallClockBehindTheSaveCreditsNothingAndResetsTheTickBase) {
    putEarningCity(10, 1);
    auto sd = make();
    sd->_chudan();
    const double money = sd->money();
    clock_.advance(2 * 3600 * 1000LL);                    // a long pause of the run-time clock...
    clock_.setWall(clock_.wallMs() - 3 * 3600 * 1000LL);  // ...while the wall clock went back
    sd->_active();
    EXPECT_EQ(sd->money(), money);
    EXPECT_EQ(sd->houchiValue, 0);
    clock_.advance(100);
    sd->play_loop();
    EXPECT_DOUBLE_EQ(sd->money(), money + 1);  // only the 100 ms since the resume
}

TEST_F(SavedataEconomyTest, NonFiniteIncomeNeverReachesTheStateOrTheDialog) {
    putEarningCity(10, 1);
    auto sd = make(std::numeric_limits<double>::infinity());
    EXPECT_EQ(sd->ADD_MONEY_PERSEC, 0);
    sd->_chudan();
    clock_.advance(600 * 1000);
    sd->_active();
    EXPECT_EQ(sd->houchiValue, 0);
    EXPECT_TRUE(std::isfinite(sd->money()));
    EXPECT_TRUE(std::isfinite(sd->getArchiveTotalMoney()));
}

TEST_F(SavedataEconomyTest, OneHourSkipAdvancesTheCityAndThePreviewMatches) {
    putEarningCity(10, 1);
    const double growStart = static_cast<double>(clock_.wallMs()) - 10000;
    game->data["grow_start_time"] = rt::Value::array();
    cell("grow_start_time", 2, 2) = growStart;
    game->data.set("festa_usedTime", 12345);
    auto sd = make();
    const double lastTime = sd->myData()["lastTime"].toNumber();
    const double money = sd->money();
    const double clockMs = cityClock(*sd);

    sd->simulateHouchi(1);
    EXPECT_EQ(sd->sim_addMoney, 36000);
    EXPECT_EQ(sd->sim_addJinkou, 720);
    EXPECT_EQ(sd->sim_addIncome, 720);
    EXPECT_EQ(sd->money(), money);  // the preview changes nothing
    EXPECT_EQ(sd->FIELD_DB.at(2, 2)->pool_human, 10);

    sd->toSkipHour(1);
    EXPECT_EQ(sd->money(), money + 36000);
    EXPECT_EQ(sd->skipValue, 36000);
    EXPECT_EQ(sd->skipJinkou, 720);
    EXPECT_EQ(sd->skipIncome, 720);
    EXPECT_EQ(sd->FIELD_DB.at(2, 2)->pool_human, 730);
    EXPECT_EQ(sd->FIELD_DB.at(2, 2)->GROW_START_TIME(), growStart - 3600 * 1000.0);
    EXPECT_EQ(sd->FIELD_DB.at(2, 4)->GROW_START_TIME(), 0);  // a wait not running stays
    EXPECT_EQ(sd->getFestaUseTimeStamp(), 0);
    EXPECT_EQ(cityClock(*sd), clockMs + 3600 * 1000.0);
    EXPECT_EQ(sd->myData()["lastTime"].toNumber(), lastTime);
    EXPECT_EQ(game->flushes, 0);  // the caller saves
}

TEST_F(SavedataEconomyTest, LifetimeMoneyNeverDecreases) {
    archive->data.set("totalMoney", 5e81);  // above the cap already
    putEarningCity(10, 1);
    auto sd = make();
    sd->toSkipHour(1);
    clock_.advance(1000);
    sd->play_loop();
    EXPECT_EQ(sd->myArchive()["totalMoney"].toNumber(), 5e81) << "the stored total is never lowered";
    EXPECT_EQ(sd->getArchiveTotalMoney(), Savedata::NUMBER_MAX) << "and reads clamped to the cap";
}

TEST_F(SavedataEconomyTest, GrowthSpeedStepAndWaits) {
    putCell(2, 2, 3, 1);                                           // a public building
    putPool("pool_hyouban", 2, 2, pro->baisokuMasta.getJoken(2));  // exactly at step 2
    putCell(3, 3, 1, 1);
    game->data["grow_start_time"] = rt::Value::array();
    cell("grow_start_time", 3, 3) = static_cast<double>(clock_.wallMs());
    auto sd = make();
    EXPECT_EQ(sd->GROWTH_SPEED, pro->baisokuMasta.getBairitsu(2));
    EXPECT_EQ(sd->newRecordBaisokuLv, 2);
    const CellData& house = *sd->FIELD_DB.at(3, 3);
    const int master = pro->getRankupTimeMasta(1)->getHouchiTime(1, 1);
    ASSERT_LT(master, sd->GROWTH_SPEED);
    EXPECT_EQ(house.GROW_NOKORI_SEC(), master - 1);  // the first refresh waited with the speed before it
    sd->update();                                    // a wait shorter than the speed: ready at once, progress 0
    EXPECT_EQ(house.GROW_NOKORI_SEC(), 0);
    EXPECT_EQ(house.GROW_PERCENT(), 0);
    EXPECT_EQ(house.getRankupCost(), pro->calcObjectRankupCost(1, 1, 1));
}

// --- derived field data -------------------------------------------------------------------------------

TEST_F(SavedataEconomyTest, FootprintsFormBuildingsAndBrokenOnesAreCleared) {
    for (auto [r, c] : {std::pair{2, 2}, {2, 3}, {3, 2}, {3, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}}) putCell(r, c, 1, 5);
    for (auto [r, c] : {std::pair{5, 5}, {5, 6}, {6, 5}}) putCell(r, c, 1, 5);  // an L of a 2 x 2 code
    auto sd = make();
    EXPECT_EQ(sd->FIELD_DB.at(2, 2)->relative, CellData::RELATIVE_TYPE_LEADER);
    EXPECT_EQ(sd->FIELD_DB.at(2, 4)->relative, CellData::RELATIVE_TYPE_LEADER);
    EXPECT_EQ(sd->FIELD_DB.at(3, 5)->MY_LEADER, sd->FIELD_DB.at(2, 4));
    for (auto [r, c] : {std::pair{5, 5}, {5, 6}, {6, 5}}) EXPECT_EQ(sd->FIELD_DB.at(r, c)->categoly(), 0);
    EXPECT_EQ(sd->allLeadersList.size(), 2u);  // the mayor's house is not listed
    ASSERT_EQ(sd->leadersList[1].size(), 2u);
    EXPECT_EQ(sd->leadersList[1][0], sd->FIELD_DB.at(2, 2));  // grid order while the times are equal
    sd->FIELD_DB.at(2, 4)->write_time(500);
    sd->_save();
    EXPECT_EQ(sd->leadersList[1][0], sd->FIELD_DB.at(2, 4));  // newest placement first
    EXPECT_EQ(sd->allLeadersList[0], sd->FIELD_DB.at(2, 2));
}

TEST_F(SavedataEconomyTest, SpecialAreaIsCutAtTheGridEdge) {
    putCell(5, 5, 4, 2);    // 1 x 1, area 1
    putCell(1, 17, 4, 2);   // next to the top right corner
    putCell(12, 2, 4, 13);  // 2 x 2, area 3
    for (auto [r, c] : {std::pair{12, 3}, {13, 2}, {13, 3}}) putCell(r, c, 4, 13);
    auto sd = make();
    auto covered = [&](int r, int c, int lr, int lc) {
        const auto& l = sd->FIELD_DB.at(r, c)->getCellBonusElements();
        return std::find(l.begin(), l.end(), sd->FIELD_DB.at(lr, lc)) != l.end();
    };
    int count = 0;
    for (int i = 0; i <= 17; ++i)
        for (int k = 0; k <= 17; ++k) count += covered(i, k, 5, 5);
    EXPECT_EQ(count, 9);
    EXPECT_TRUE(covered(4, 4, 5, 5) && covered(6, 6, 5, 5));
    EXPECT_TRUE(covered(0, 16, 1, 17) && covered(2, 17, 1, 17));
    count = 0;
    for (int i = 0; i <= 17; ++i)
        for (int k = 0; k <= 17; ++k) count += covered(i, k, 12, 2);
    EXPECT_EQ(count, 8 * 7);  // rows 9..16, columns -1..6 cut to 0..6
}

TEST_F(SavedataEconomyTest, BonusCacheFollowsSpecialsReachingOnlyACoveredCell) {
    for (auto [r, c] : {std::pair{2, 2}, {2, 3}, {3, 2}, {3, 3}}) putCell(r, c, 1, 5);  // a 2 x 2 house
    auto sd = make();
    CellData& house = *sd->FIELD_DB.at(2, 2);
    const double plain = pro->calcObjectJinkouPerfomance(1, 5, 1, 1, 1);
    sd->updateSpec(1);
    EXPECT_EQ(house.pool_human, plain);

    // A fountain (residents, area 1) at (4, 4): its area reaches (3, 3), a covered cell, only.
    CellData& fountain = *sd->FIELD_DB.at(4, 4);
    fountain.setProperties(4, 2, 1);
    sd->_save();
    const double bonus = pro->getSpecialEffective(2, 1).jinkouBONUS;
    EXPECT_EQ(sd->calcObjectCellBONUS(2, 2, 1, 5).SP_JINKOU_BONUS, bonus);
    sd->updateSpec(1);
    EXPECT_EQ(house.pool_human, plain + pro->calcObjectJinkouPerfomance(1, 5, 1, 1, std::trunc(bonus)));

    // Demolished: the bonus goes with it.
    const double before = house.pool_human;
    fountain.setProperties(0, 0, 0);
    sd->_save();
    sd->updateSpec(1);
    EXPECT_EQ(house.pool_human, before + plain);
}

TEST_F(SavedataEconomyTest, CitySpecialsSetTheCityWideValues) {
    putCell(12, 12, 4, 11);  // the golden statue: tap value, area "ALL"
    for (auto [r, c] : {std::pair{12, 13}, {13, 12}, {13, 13}}) putCell(r, c, 4, 11);
    auto sd = make();
    const double v = pro->getSpBuildingMasta().getEffectBASE(11) + pro->getSpBuildingMasta().getEffectADDING(11);
    EXPECT_EQ(sd->TAP_SP_BONUS, v);
    EXPECT_EQ(sd->HOUSE_TAP_VALUE, pro->capitalRankMasta.getTapValue(1) * v);
    EXPECT_EQ(sd->FESTA_EXTEND_TIME, 0);

    CellData& statue = *sd->FIELD_DB.at(12, 12);
    for (auto [lv, tickets] : {std::pair{1, 10}, {10, 10}, {11, 15}, {21, 20}}) {
        for (auto [r, c] : {std::pair{12, 12}, {12, 13}, {13, 12}, {13, 13}})
            sd->FIELD_DB.at(r, c)->setProperties(4, 11, lv);
        sd->_save();
        EXPECT_EQ(statue.getSpRankupCost(), tickets) << lv;
        EXPECT_EQ(statue.SP_VALUE(),
                  pro->getSpBuildingMasta().getEffectBASE(11) + lv * pro->getSpBuildingMasta().getEffectADDING(11));
    }
}

}  // namespace
