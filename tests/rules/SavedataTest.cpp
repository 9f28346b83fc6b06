// The game state: defaults, load and save, accessors, missions, login days, review prompt, video.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/MyGameEvent.h"
#include "rules/SavedataTestSupport.h"
#include "support/LogCapture.h"

using city::CellData;
using city::MissionData;
using city::Savedata;

namespace {

// Written to stored and live numbers below, together with kInf, to show that a value which is not
// finite never becomes part of the game state.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Adds nothing to its base and only gives these tests a suite name. make() builds the state over
// whatever the stores hold at that moment, so stored values have to be put in place before it is
// called.
class SavedataStateTest : public rulestest::SavedataTest {};

// Starts from three empty stores, so every value read here comes from the defaults. The fake clock
// moves only when told to, which is why the wall time taken before make() can be compared exactly
// with lastTime.
TEST_F(SavedataStateTest, FirstStartHasTheDefaultsAndTheMayorsHouse) {
    const double wall = static_cast<double>(clock_.wallMs());
    auto sd = make();
    EXPECT_EQ(sd->money(), 50);
    EXPECT_EQ(sd->gem(), 20);
    EXPECT_EQ(sd->LIM_X, 17);
    EXPECT_EQ(sd->LIM_Y, 17);
    EXPECT_EQ(sd->CENTER_CELL, 9);
    // In each category from 0 to 4 the first object starts with flag 1 and the second with flag 0.
    for (int c = 0; c <= 4; ++c) {
        EXPECT_EQ(sd->getObjectKaihouFlg(c, 1), 1);
        EXPECT_EQ(sd->getObjectKaihouFlg(c, 2), 0);
    }
    for (int i = 0; i <= 17; ++i) {
        for (int k = 0; k <= 17; ++k) {
            // Indexes run from 0 to 17, so the grid is 18 x 18. The mayor's house takes the 3 x 3
            // block around cell 9. A cell code is category x 10000 + pattern x 100: 99 and 99 give
            // 999900, as 1 and 1 give 10100.
            const bool mayor = i >= 8 && i <= 10 && k >= 8 && k <= 10;
            EXPECT_EQ(sd->myData()["fieldDataArray"][i][k].toInt(), mayor ? 999900 : 0) << i << "," << k;
        }
    }
    // The whole 3 x 3 block holds the same code. The loader takes its top left cell (8, 8) as the
    // building and marks the others as parts of it.
    EXPECT_EQ(sd->FIELD_DB.at(8, 8)->Type(), CellData::TYPE_CHAIRMAN);
    EXPECT_EQ(sd->FIELD_DB.at(9, 9)->relative, CellData::RELATIVE_TYPE_SUB);
    EXPECT_EQ(sd->myData()["lastTime"].toNumber(), wall);
    EXPECT_EQ(sd->houchiValue, 0);  // nothing was away
    EXPECT_EQ(sd->CITY_LV, 1);
    EXPECT_EQ(sd->cityLvupFlg, 0);
    EXPECT_EQ(pro->fieldLvupEffectFlg, 0);
    sd->addHistoryMission(0, 1);
    EXPECT_EQ(sd->getHistory(1).at(0).getYear(), 2000);
    EXPECT_TRUE(sd->getHistory(5).empty());
    clock_.advance(9000 * 1000LL);  // 2.5 hours of play move the city clock into the year 2002
    // The city clock moves inside play_loop(), so the tick has to come before the second history
    // entry; otherwise that entry would still carry the year 2000.
    sd->play_loop();
    sd->addHistoryMission(1, 1);
    EXPECT_EQ(sd->getHistory(1).at(1).getYear(), 2002);
    EXPECT_EQ(game->flushes, 0);  // the defaults reach storage with the first save
}

// Puts one kind of damage after another into the store, then checks three stages: what the getters
// answer after loading, what the working copy holds, and what _save() writes back.
TEST_F(SavedataStateTest, DamagedSaveIsCompletedClampedAndCleaned) {
    game->data.set("money", 1234);
    game->data.set("gem", 3e9);              // beyond the cap: read clamped, never wrapped
    game->data.set("fesCount", kNaN);        // not a number: the default
    game->data.set("futureKey", "kept");     // unknown keys travel along
    game->data.set("buildCounts", nullptr);  // an older save: null where an array belongs
    game->data.set("missionClearsArray", rt::Value::array({rt::Value::array()}));  // too short
    // Claimed levels are brought into 0 .. MAX_MISSIONLV: 1e10 and 999 become the highest level,
    // -3 becomes 0.
    game->data.set("gotMissionRewardArray", rt::Value::array({1e10, -3, 999}));
    putCell(2, 2, 99, 99);  // a mayor's code far from the centre
    putCell(9, 3, 99, 99);  // in a central row, outside the central columns
    putCell(3, 3, 57, 1);   // an unknown category
    putCell(4, 4, 1, 99);   // an unknown pattern
    putCell(5, 5, 1, 1);
    // A pool that is not finite is read as 0. Left in, it would make the population total infinite
    // as well, which the check of TOTAL_JINKOU would show.
    putPool("pool_human", 5, 5, kInf);
    // Levels outside 1 .. the kind's highest are brought into range (level 0 would rank up for free).
    putCell(6, 6, 1, 1, 0);
    putCell(6, 7, 2, 1, 250);
    putCell(6, 8, 4, 4, 12);  // the cost-down special stops at level 9
    auto sd = make();
    EXPECT_EQ(sd->FIELD_DB.at(6, 6)->level(), 1);
    EXPECT_EQ(sd->FIELD_DB.at(6, 7)->level(), 99);
    EXPECT_EQ(sd->FIELD_DB.at(6, 8)->level(), 9);
    EXPECT_GT(sd->FIELD_DB.at(6, 6)->getRankupCost(), 0);

    EXPECT_EQ(sd->money(), 1234);
    EXPECT_EQ(sd->gem(), 99999);
    EXPECT_EQ(sd->fesCount(), 0);
    EXPECT_EQ(sd->myData()["fesCount"].toNumber(), 0);  // the stored value itself was replaced
    // The null was replaced by a usable table: a count that was never stored reads 0, and writing
    // another one works.
    EXPECT_EQ(sd->getBuildCounts(4, 16), 0);
    sd->setBuildCounts(2, 3, 1);
    EXPECT_EQ(sd->getBuildCounts(2, 3), 1);
    // The stored array had a single row, so finding an array at index 19 shows that the missing
    // rows were added.
    EXPECT_TRUE(sd->myData()["missionClearsArray"][19].isArray());
    EXPECT_EQ(sd->getGotMissionRewardLv(0), pro->missionList[0]->MAX_MISSIONLV);
    EXPECT_EQ(sd->getGotMissionRewardLv(1), 0);
    EXPECT_EQ(sd->getGotMissionRewardLv(2), pro->missionList[2]->MAX_MISSIONLV);  // a plain ladder alike
    // The status is already worked out from the clamped level when the state is built; no call of
    // calcMissionCheck() is needed first.
    EXPECT_EQ(pro->missionList[0]->MISSION_STATUS, MissionData::Status_ALLCOMPLETE);
    // All four bad cells look blank in play, whatever the reason. The difference between them
    // shows only in what is saved.
    for (auto [r, c] : {std::pair{2, 2}, {9, 3}, {3, 3}, {4, 4}}) {
        EXPECT_EQ(sd->FIELD_DB.at(r, c)->Type(), CellData::TYPE_BLANK) << r << "," << c;
        EXPECT_EQ(sd->FIELD_DB.at(r, c)->categoly(), 0) << r << "," << c;
    }
    EXPECT_EQ(sd->myData()["fieldDataArray"][17][17].toInt(), 0);  // the short grid was extended
    EXPECT_EQ(sd->FIELD_DB.at(5, 5)->pool_human, 0);
    EXPECT_EQ(sd->TOTAL_JINKOU, 0);
    sd->_save();
    EXPECT_EQ(game->data["futureKey"].text(), "kept");
    // A stray mayor's code is no building; kinds the master data does not know are kept as stored.
    for (auto [r, c] : {std::pair{2, 2}, {9, 3}}) EXPECT_EQ(game->data["fieldDataArray"][r][c].toInt(), 0);
    EXPECT_EQ(game->data["fieldDataArray"][3][3].toInt(), city::Pro::createCellData(57, 1));
    EXPECT_EQ(game->data["fieldDataArray"][4][4].toInt(), city::Pro::createCellData(1, 99));
    EXPECT_EQ(game->data["fieldDataArray"][5][5].toInt(), 10100);
}

// A cell whose building the loaded tables do not offer is blank in play, yet its stored values
// must survive loading, play and saving. The test goes through three runs: with a cut table, with
// the full tables again, and with the cut table while the player builds over kept cells.
TEST_F(SavedataStateTest, BuildingsTheMasterDataCannotPlaceAreKeptAsStored) {
    // Five houses, one of them 2 x 2, and a 2 x 2 shop that lost a cell of its footprint.
    for (int p = 1; p <= 4; ++p) {
        // Houses of pattern 1 to 4 stand in row 2 at columns 2, 4, 6 and 8 with levels 2 to 5.
        // Level, pool and time differ from house to house, so values that end up in the wrong cell
        // are noticed.
        putCell(2, 2 * p, 1, p, p + 1);
        putPool("pool_human", 2, 2 * p, 10.0 * p);
        cell("write_time", 2, 2 * p) = 1000.0 * p;
    }
    for (auto [r, c] : {std::pair{4, 2}, {4, 3}, {5, 2}, {5, 3}}) putCell(r, c, 1, 5, 3);
    // The pool of a building with several cells is stored at its top left cell only.
    putPool("pool_human", 4, 2, 50);
    // Cell (13, 3) is left out, so the 2 x 2 footprint of this shop is incomplete.
    for (auto [r, c] : {std::pair{12, 2}, {12, 3}, {13, 2}}) putCell(r, c, 2, 5, 2);

    // The house table cut after its first row: four of the houses are beyond it.
    rulestest::TempTextDir cut;
    for (const auto& f : std::filesystem::directory_iterator(std::string(POLKAMORE_DATA_DIR) + "/textfile")) {
        std::ifstream in(f.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Keeps the text up to and including the first line break, which leaves pattern 1 as the
        // only house. The other files are copied unchanged.
        if (f.path().filename() == "1jutakuElem.txt") text = text.substr(0, text.find('\n') + 1);
        cut.write(f.path().filename().string(), text);
    }
    // The full rules are set aside rather than destroyed, because the second run needs them again.
    std::unique_ptr<city::Pro> shipped = std::move(pro);
    pro = rulestest::loadPro(cut.path());
    // Capturing starts after the rules are loaded and before the state is built, so the count of
    // lines below covers the loading of the save alone.
    testsupport::LogCapture log;
    auto sd = make();
    // Taken before play and saving, as the reference for the comparisons below.
    const rt::Value loaded = sd->myData();  // the stored values, completed with the defaults
    // One error line names the files; the cells show nothing and earn nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("<ERROR>"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("1jutakuElem.txt"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("2shogyoElem.txt"), std::string::npos) << log.lines[0];
    EXPECT_EQ(sd->FIELD_DB.at(2, 2)->categoly(), 1);
    for (auto [r, c] : {std::pair{2, 4}, {2, 8}, {4, 2}, {5, 3}, {12, 2}, {13, 2}})
        EXPECT_EQ(sd->FIELD_DB.at(r, c)->categoly(), 0) << r << "," << c;
    // Only the house of pattern 1 counts, with its 10 people. The 20, 30, 40 and 50 of the kept
    // houses stay out of the total.
    EXPECT_EQ(sd->TOTAL_JINKOU, 10);
    for (int i = 0; i < 700; ++i) {
        advance(50, 50);
        sd->play_loop();  // yields and the auto-save
    }
    sd->_save("test");
    // All four grids are compared, because a building that came back with its code but without its
    // level, pool or time would still have lost something.
    for (const char* key : {"fieldDataArray", "fieldBuildLvArray", "pool_human", "write_time"})
        for (auto [r, c] : {std::pair{2, 4}, {2, 6}, {2, 8}, {4, 2}, {4, 3}, {5, 2}, {5, 3}, {12, 2}, {12, 3}, {13, 2}})
            EXPECT_EQ(game->data[key][r][c], loaded[key][r][c]) << key << " " << r << "," << c;

    // With the full tables again, every building is back as it was.
    const rt::Value saved = game->data;
    // Imitates a new start of the game: a fresh store, with its flush count at 0, that holds the
    // values saved by the first run.
    auto restart = [&] {
        game = std::make_unique<rulestest::MemoryStore>();
        game->data = saved;
    };
    // The state works through plain pointers to the rules and the store, so it has to be gone
    // before either of them is replaced.
    sd.reset();
    pro = std::move(shipped);
    restart();
    auto back = make();
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(back->FIELD_DB.at(2, 2 * p)->pattern(), p);
        EXPECT_EQ(back->FIELD_DB.at(2, 2 * p)->level(), p + 1);
    }
    EXPECT_EQ(back->FIELD_DB.at(4, 2)->relative, CellData::RELATIVE_TYPE_LEADER);
    // The cells of the 2 x 2 house are linked again: the bottom right cell points to the top left
    // one, which holds the pool.
    EXPECT_EQ(back->FIELD_DB.at(5, 3)->MY_LEADER, back->FIELD_DB.at(4, 2));
    EXPECT_EQ(back->FIELD_DB.at(4, 2)->pool_human, 50);

    // Building over a kept cell is the player's own choice: the new building is what is saved, and a
    // kept building of several cells goes whole, named in one line.
    back.reset();
    restart();
    // Back to the cut table over the same saved values, so the same buildings are kept out of play
    // once more.
    pro = rulestest::loadPro(cut.path());
    auto rebuilt = make();
    // Cell (2, 4) held a house of one cell. Cell (5, 3) is a corner of the 2 x 2 house, so
    // building there gives up the other three cells too.
    rebuilt->FIELD_DB.at(2, 4)->setProperties(1, 1, 1);
    rebuilt->FIELD_DB.at(5, 3)->setProperties(1, 1, 1);
    // Drops the error line written while loading, so that only lines from the save are counted.
    log.lines.clear();
    rebuilt->_save("test");
    EXPECT_EQ(game->data["fieldDataArray"][2][4].toInt(), city::Pro::createCellData(1, 1));
    EXPECT_EQ(game->data["fieldDataArray"][5][3].toInt(), city::Pro::createCellData(1, 1));
    // A kept house that nobody built over is still saved as it was.
    EXPECT_EQ(game->data["fieldDataArray"][2][6], loaded["fieldDataArray"][2][6]);
    // These are the rest of the 2 x 2 house. Leaving them in any grid would store a building
    // without its fourth cell.
    for (const char* key : {"fieldDataArray", "fieldBuildLvArray", "pool_human", "write_time"})
        for (auto [r, c] : {std::pair{4, 2}, {4, 3}, {5, 2}}) EXPECT_EQ(game->data[key][r][c].toNumber(), 0) << key;
    // Counts the log lines that mention a cell, given in the form "(row, column)". The broken shop
    // at (12, 2) was not built over and must not be mentioned.
    const auto named = [&](const std::string& cells) {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const std::string& l) { return l.find(cells) != std::string::npos; });
    };
    EXPECT_EQ(named("(2, 4)"), 1);
    EXPECT_EQ(named("(5, 3)"), 1);
    EXPECT_EQ(named("(4, 2)"), 1) << "the line names every cell of the building";
    EXPECT_EQ(named("(12, 2)"), 0);
    // A second save must not bring the removed house back from the kept values, while the shop,
    // still untouched, has to stay.
    rebuilt->_save("test");
    EXPECT_EQ(game->data["fieldDataArray"][4][2].toInt(), 0) << "gone for good";
    EXPECT_EQ(game->data["pool_human"][4][2].toNumber(), 0);
    EXPECT_EQ(game->data["fieldDataArray"][12][2], loaded["fieldDataArray"][12][2]);
}

TEST_F(SavedataStateTest, MoneyAndTicketWritesAreGuarded) {
    auto sd = make();
    int gemEvents = 0;
    sd->addEventListener(city::MyGameEvent::GEM, [&](rt::Event&) { ++gemEvents; });

    // Holds the value written and the two values expected afterwards.
    struct MoneyCase {
        double write;
        double money;
        double record;
    };
    // Starting from 50: each write in turn, with the money and best value after it.
    for (const MoneyCase& c :
         {MoneyCase{kNaN, 50, 50}, {kInf, 50, 50}, {-5, 0, 50}, {2e81, 1e81, 1e81}, {1e81 - 1e66, 1e81 - 1e66, 1e81}}) {
        // The cases build on each other. NaN and infinity are ignored, and -5 gives 0 while the
        // best value stays 50. 2e81 is cut to the cap of 1e81. The last write lies just below the
        // cap, by a few times the spacing of doubles of that size, and lowers the money but not
        // the best value.
        sd->money(c.write);
        EXPECT_EQ(sd->money(), c.money) << c.write;
        EXPECT_EQ(sd->getRecordMoney(), c.record) << c.write;
    }
    EXPECT_EQ(sd->getArchiveMaxMoney(), 1e81) << "the lifetime best is capped alike";

    // Holds the value written, the tickets expected afterwards and the number of GEM events seen
    // so far.
    struct GemCase {
        double write;
        int gem;
        int events;
    };
    // An event follows each accepted write, even when the count stays the same: writing 0 over 0
    // raises the events from 2 to 3. NaN is dropped without an event. 100005 and 1e12 are cut to
    // 99999, negative values become 0, and 12.7 loses its fraction.
    for (const GemCase& c : {GemCase{99995 + 10, 99999, 1},
                             {5 - 10, 0, 2},
                             {0, 0, 3},
                             {kNaN, 0, 3},
                             {1e12, 99999, 4},
                             {-1e12, 0, 5},
                             {12.7, 12, 6}}) {
        sd->gem(c.write);
        EXPECT_EQ(sd->gem(), c.gem) << c.write;
        EXPECT_EQ(gemEvents, c.events) << c.write;
    }

    sd->tapCount(kNaN);
    sd->tapCount(-3);
    EXPECT_EQ(sd->tapCount(), 0);
    // This count can only grow, so the later, smaller write is ignored.
    sd->setCmViewCount(4);
    sd->setCmViewCount(2);
    EXPECT_EQ(sd->getCmViewCount(), 4);
    // A time that is not a number must not be stored, as every difference worked out from it would
    // be NaN too.
    sd->setFestaUseTimeStamp(kNaN);
    EXPECT_EQ(sd->getFestaUseTimeStamp(), 0);
    sd->airship1_lastTouchTime(kNaN);
    EXPECT_EQ(sd->myData()["airship1_lastTouchTime"].toNumber(), 0);
    // The level of the tap mission starts at 1, so a write of 0 reads back as 1.
    sd->setTapMissionLv(0);
    EXPECT_EQ(sd->getTapMissionLv(), 1);
}

// A best value is kept twice, in the game record and in the archive, and the two rise separately.
// 100 is a new best for this game but leaves the archive at 500, while 700 beats both.
TEST_F(SavedataStateTest, BestValuesKeepTheGameAndTheArchiveMaximum) {
    archive->data.set("maxJinkou", 500);
    auto sd = make();
    sd->setRecordJinkou(100);  // first value is always taken in the game record
    EXPECT_EQ(sd->getRecordJinkou(), 100);
    EXPECT_EQ(sd->getArchiveMaxJinkou(), 500);
    sd->setRecordJinkou(50);  // below the game record: nothing
    EXPECT_EQ(sd->getRecordJinkou(), 100);
    // Infinity is refused; once taken, it could never be beaten again.
    sd->setRecordJinkou(kInf);
    EXPECT_EQ(sd->getRecordJinkou(), 100);
    sd->setRecordJinkou(700);
    EXPECT_EQ(sd->getArchiveMaxJinkou(), 700);
}

// Changes a state, saves it, reads both stores back from their written bytes and builds a second
// state from them. Values put into the store beforehand and values changed in play both have to
// arrive.
TEST_F(SavedataStateTest, SaveAndReloadRoundTripThroughTheStores) {
    putCell(2, 2, 1, 1, 3);
    putCell(2, 4, 2, 5, 2);  // a 2 x 2 shop
    for (auto [r, c] : {std::pair{2, 5}, {3, 4}, {3, 5}}) putCell(r, c, 2, 5, 2);
    putCell(6, 6, 4, 2);
    auto sd = make();
    sd->gem(33);
    sd->money(9876.5);
    sd->setBuildCounts(1, 1, 2);
    sd->setTutorialFlg(1);
    sd->FIELD_DB.at(2, 2)->pool_human = 77;
    sd->FIELD_DB.at(2, 2)->write_time(123456);
    // The growth began five seconds ago, in milliseconds of the wall clock. It must come back as
    // the same point in time, not as a duration.
    sd->FIELD_DB.at(2, 2)->setGrowStartTime(clock_.wallMs() - 5000.0);
    sd->addHistoryMission(3, 2);
    EXPECT_FALSE(ads.houchiOn);
    sd->_save("test");
    EXPECT_TRUE(ads.houchiOn);  // the first save after the tutorial switches the interstitials on
    EXPECT_TRUE(ads.chudanFukkiOn);
    EXPECT_EQ(game->flushes, 1);
    EXPECT_EQ(archive->flushes, 1);

    // The store holds its own copy: the working copy changes reach it only with the next save.
    sd->setBuildCounts(1, 1, 5);
    EXPECT_EQ(game->data["buildCounts"][1][1].toInt(), 2);

    // reopened() decodes the bytes of the last flush, so from here on only what the AMF3 encoding
    // preserved can be found. The change of buildCounts to 5 was not saved and is lost.
    game = game->reopened();
    archive = archive->reopened();
    // Puts both switches back to off, so that finding one on afterwards is the work of the new
    // state.
    ads = rulestest::FakeAds{};
    auto back = make();
    EXPECT_TRUE(ads.houchiOn);  // a finished tutorial switches them on at start-up
    EXPECT_EQ(back->gem(), 33);
    EXPECT_EQ(back->money(), 9876.5);
    EXPECT_EQ(back->getBuildCounts(1, 1), 2);
    EXPECT_EQ(back->FIELD_DB.at(2, 2)->pool_human, 77);
    EXPECT_EQ(back->FIELD_DB.at(2, 2)->level(), 3);
    EXPECT_EQ(back->FIELD_DB.at(2, 2)->write_time(), 123456);
    EXPECT_EQ(back->FIELD_DB.at(2, 2)->GROW_START_TIME(), clock_.wallMs() - 5000.0);
    EXPECT_EQ(back->FIELD_DB.at(2, 4)->relative, CellData::RELATIVE_TYPE_LEADER);
    EXPECT_EQ(back->FIELD_DB.at(3, 5)->MY_LEADER, back->FIELD_DB.at(2, 4));
    EXPECT_EQ(back->FIELD_DB.at(6, 6)->Type(), CellData::TYPE_SPECIAL);
    for (int i = 0; i <= 17; ++i)
        for (int k = 0; k <= 17; ++k)
            EXPECT_EQ(back->myData()["fieldDataArray"][i][k].toInt(), sd->myData()["fieldDataArray"][i][k].toInt());
    EXPECT_EQ(back->getRecordMoney(), sd->getRecordMoney());
    EXPECT_EQ(back->getArchiveMaxMoney(), sd->getArchiveMaxMoney());
    const auto history = back->getHistory(1);
    ASSERT_EQ(history.size(), 1u);
    // The entry text is built with its colour markup, and the letters NN must not remain in it.
    EXPECT_NE(history[0].getNaiyo().find("<font color='#FF0000'>"), std::string::npos);
    EXPECT_EQ(history[0].getNaiyo().find("NN"), std::string::npos);
}

// Leaving a pause that was never entered changes nothing, and entering it twice saves only once.
// During the pause play_loop() answers false.
TEST_F(SavedataStateTest, PauseSavesOnceAndResumeNeedsAPause) {
    auto sd = make();
    sd->_active();
    EXPECT_EQ(sd->chudanFlg, 0);
    sd->_chudan();
    sd->_chudan();
    EXPECT_EQ(game->flushes, 1);
    EXPECT_EQ(sd->chudanFlg, 1);
    EXPECT_FALSE(sd->play_loop());
    sd->_active();
    EXPECT_EQ(sd->chudanFlg, 0);
}

TEST_F(SavedataStateTest, ASaveThatAStoreRefusesIsLogged) {
    auto sd = make();
    testsupport::LogCapture log;
    // A save that works logs nothing. It also brings both flush counts to 1, the basis for the 2
    // expected below.
    sd->_save("auto");
    EXPECT_TRUE(log.lines.empty());

    game->refuse = true;  // as on a full disk
    // The store counts the attempt before it refuses. A failure of the game store must not keep
    // the archive from being written.
    sd->_save("auto");
    EXPECT_EQ(archive->flushes, 2) << "the archive store is saved all the same";
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"[Savedata] <ERROR> _save() @ ゲームデータを保存できませんでした。(auto)"});

    game->refuse = false;
    archive->refuse = true;
    sd->_chudan();  // the pause's save names itself
    EXPECT_TRUE(
        log.has("[Savedata] <ERROR> _save() @ 記録データを保存できませんでした。(中断によるセーブを実施します)"));
}

// --- missions, login days, review prompt, music, video ---------------------------------------------

TEST_F(SavedataStateTest, MissionCheckMeasuresClaimsAndMultiplies) {
    // The missions belong to the rules object and are updated in place, so these references show
    // the result of each later check.
    const MissionData& money = *pro->missionList[0];
    game->data.set("recordMoney", money.getJoken(1));  // exactly the condition: cleared
    auto sd = make();
    // The third mission counts different kinds, not buildings: three of one kind and one of
    // another make 2, not 4.
    sd->setBuildCounts(1, 1, 2);
    sd->setBuildCounts(1, 1, 3);  // one kind, built more than once
    sd->setBuildCounts(2, 1, 1);
    EXPECT_EQ(sd->calcMissionCheck(), 1);
    EXPECT_EQ(money.MISSION_STATUS, MissionData::Status_CLEARED);
    EXPECT_EQ(money.VIEW_MISSIONLV, 1);
    EXPECT_EQ(money.GENRE, 6);
    const MissionData& kinds = *pro->missionList[2];
    EXPECT_EQ(kinds.BUNSHI, 2);
    EXPECT_EQ(kinds.MISSION_STATUS, MissionData::Status_NOTENOUGH);
    // The missions of the list use the slot of their own position, up to 9; the population mission
    // takes slot 10.
    EXPECT_EQ(pro->missionList[9]->ACCESS_SAVEDATA_LV_ARRAY_INDEX, 9);
    EXPECT_EQ(pro->JinkouMission->ACCESS_SAVEDATA_LV_ARRAY_INDEX, 10);

    // Nothing is claimed yet, so the bonuses are 1, which changes nothing when multiplied.
    sd->applyMissionEffective();
    EXPECT_EQ(sd->MISSION_ZEISHU_BONUS, 1);
    EXPECT_EQ(sd->MISSION_TAP_BONUS, 1);
    const MissionData& tax = *pro->missionList[1];
    // The bonus follows the claimed level and takes effect with the next applyMissionEffective().
    sd->setGotMissionRewardLv(1, 2);
    sd->applyMissionEffective();
    EXPECT_EQ(sd->MISSION_ZEISHU_BONUS, tax.getBonus(2));
    sd->setGotMissionRewardLv(1, 3);  // replaces the level-2 bonus
    sd->setGotMissionRewardLv(0, 1);  // and multiplies with another tax mission
    sd->setGotMissionRewardLv(4, 1);
    sd->applyMissionEffective();
    EXPECT_EQ(sd->MISSION_ZEISHU_BONUS, tax.getBonus(3) * money.getBonus(1));
    EXPECT_EQ(sd->MISSION_TAP_BONUS, pro->missionList[4]->getBonus(1));
    EXPECT_EQ(sd->MISSION_JINKOU_BONUS, 1);

    // With the last level claimed there is no next one to show, so the level on view stays at the
    // highest instead of moving past it.
    sd->setGotMissionRewardLv(0, money.MAX_MISSIONLV);
    sd->calcMissionCheck();
    EXPECT_EQ(money.MISSION_STATUS, MissionData::Status_ALLCOMPLETE);
    EXPECT_EQ(money.VIEW_MISSIONLV, money.MAX_MISSIONLV);
}

TEST_F(SavedataStateTest, PopulationMissionRaisesTheCityLevelOnce) {
    auto sd = make();
    EXPECT_EQ(sd->CITY_LV, 1);
    EXPECT_EQ(sd->getMaxHouchiSec(), 3600);
    clock_.advance(1000);
    sd->play_loop();  // the first tick counts the time since creation into the city clock
    // Claiming level 1 of the population mission is what raises the city. update() then takes the
    // new city level from the bonus of that mission.
    sd->setGotMissionRewardLv(Savedata::JINKOU_MISSION_INDEX, 1);
    sd->update();
    EXPECT_EQ(sd->CITY_LV, static_cast<int>(pro->JinkouMission->getBonus(1)));
    EXPECT_EQ(sd->cityLvupFlg, 1);
    // The year in which a level was reached is remembered. One second of play leaves the city
    // clock in 2000.
    EXPECT_EQ(sd->getCityLvKeikaYear(sd->CITY_LV), 2000);
    // The field level and the tap value are looked up again for the new city level, and the higher
    // field level sets the effect flag in the rules.
    EXPECT_EQ(sd->FIELD_LV, pro->capitalRankMasta.getFieldLv(sd->CITY_LV));
    EXPECT_EQ(pro->fieldLvupEffectFlg, 1);
    EXPECT_EQ(sd->HOUSE_TAP_VALUE, pro->capitalRankMasta.getTapValue(sd->CITY_LV));
    // Taking the claimed level back must not take the city level back with it.
    sd->setGotMissionRewardLv(Savedata::JINKOU_MISSION_INDEX, 0);
    sd->update();
    EXPECT_EQ(sd->CITY_LV, 2);  // never falls within a run
}

TEST_F(SavedataStateTest, LoginDaysAreCountedAfterTwentyHours) {
    auto sd = make();
    EXPECT_TRUE(sd->checkLoginBonus());
    EXPECT_EQ(sd->getTotalLoginDays(), 1);
    clock_.advance((19 * 60 + 59) * 60 * 1000LL);
    // No play_loop() runs here, so the time of the state has to be set by hand after each step of
    // the clock.
    sd->now = static_cast<double>(clock_.wallMs());
    EXPECT_FALSE(sd->checkLoginBonus());
    // This makes 20 hours and 1 minute since the first login. The refused check in between must
    // not move the stored login time, or only these 2 minutes would count.
    clock_.advance(2 * 60 * 1000LL);
    sd->now = static_cast<double>(clock_.wallMs());
    EXPECT_TRUE(sd->checkLoginBonus());
    EXPECT_EQ(sd->getTotalLoginDays(), 2);
    EXPECT_EQ(sd->getLastLoginDay(), sd->now);
}

TEST_F(SavedataStateTest, ReviewPromptDecision) {
    struct Case {
        bool sinsa;
        int review;
        int yudo;
        bool expected;
    };
    // The prompt needs all three conditions to be clear; each further case breaks exactly one of
    // them.
    for (const Case& c : {Case{false, 0, 0, true}, {true, 0, 0, false}, {false, 1, 0, false}, {false, 0, 1, false}}) {
        system->data = rt::Value::object();
        // A zero is not written at all, so the first case also shows that missing keys count as
        // not set.
        if (c.review) system->data.set("review", c.review);
        if (c.yudo) system->data.set("rev_yudoFlg", c.yudo);
        ads.sinsaMode = c.sinsa;
        auto sd = make();
        EXPECT_EQ(sd->willReviewYudo(), c.expected) << c.sinsa << c.review << c.yudo;
    }
    ads.sinsaMode = false;
    system->data = rt::Value::object();
    auto sd = make();
    // yudoEnd() writes to the system store at once, without waiting for a _save(). The count of 1
    // also shows that asking in the loop above wrote nothing.
    sd->yudoEnd();
    EXPECT_EQ(system->flushes, 1);
    EXPECT_FALSE(sd->willReviewYudo());
}

TEST_F(SavedataStateTest, TicketVideoCoolDown) {
    auto sd = make();
    struct Case {
        double agoMs;
        int left;
    };
    // The wait is 1800 seconds. After 10 seconds 1790 are left, and after 1800.5 seconds the
    // answer is 0, not a negative number. A time stamp 5 seconds in the future gives 1805.
    for (const Case& c : {Case{10000, 1790}, {1800500, 0}, {0, 1800}, {-5000, 1805}}) {
        sd->setRewardMovieTimeStampGEM(sd->now - c.agoMs);
        sd->calcRewardNokoriSec();
        EXPECT_EQ(sd->getMovieNokoriSec(), c.left) << c.agoMs;
    }
}

TEST_F(SavedataStateTest, MusicNumberIsClampedAndStored) {
    auto sd = make();
    EXPECT_EQ(sd->getBgmNo(), 1);
    // The number is kept within 1 to 8. Each call writes the system store at once, also when the
    // number had to be corrected.
    sd->setBgm(0);
    EXPECT_EQ(system->data["bgmNo"].toInt(), 1);
    sd->setBgm(12);
    EXPECT_EQ(sd->getBgmNo(), 8);
    EXPECT_EQ(system->flushes, 2);
}

TEST_F(SavedataStateTest, OfflineRewardVideoPaysOnlyWhenFinished) {
    auto sd = make();
    std::vector<bool> results;
    sd->addEventListener(city::MyGameEvent::HOUCHI_REWARD_END, [&](rt::Event& e) {
        // The event carries its data as a std::any, so the cast has to name the exact type that
        // was put in, or it throws.
        results.push_back(
            std::any_cast<city::MyGameEvent::HouchiReward>(static_cast<city::MyGameEvent&>(e).data).success);
    });
    // The video ends as "finished", which adds the 500 to the starting money of 50.
    sd->playHouchiReward(500);  // answered inside the call
    EXPECT_EQ(ads.lastPlacement, "Houchi");
    EXPECT_EQ(sd->money(), 550);
    // Any result other than "finished" pays nothing, including a word the game does not know. The
    // event is still sent, with success false, so that a listener is not left waiting.
    for (const char* r : {"canceled", "timeout", "failed", "something else"}) {
        ads.result = r;
        sd->playHouchiReward(500);
    }
    EXPECT_EQ(sd->money(), 550);
    EXPECT_EQ(results, (std::vector<bool>{true, false, false, false}));

    ads.answerAtOnce = false;  // a completion after the game state is gone does nothing
    sd->playHouchiReward(500);
    // The callback now lives on in ads.pending, longer than the state that made it. It has to
    // notice this instead of using the destroyed object.
    sd.reset();
    ads.pending("finished");
}

}  // namespace
