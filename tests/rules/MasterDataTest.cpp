// Checks the shipped master data: the values the rules depend on and the constraints they imply.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Utility.h"
#include "rules/MasterCell.h"
#include "rules/RulesTestSupport.h"
#include "rules/TextManager.h"
#include "support/LogCapture.h"

using city::MasterCell;
using city::Pro;
using city::TextTable;

namespace {

// Reads a master file as raw bytes, so that line ends and trailing spaces reach the parser
// unchanged, and splits it at tabs. Rows and columns of the table count from 1, with index 0 as a
// filler; a row of 19 columns therefore has size 20.
TextTable shipped(const std::string& name) {
    std::ifstream in(std::string(POLKAMORE_DATA_DIR) + "/textfile/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return city::Utility::getStringToArrayArray(s.str(), "\t");
}

// Turns one table row into numbers for a single comparison. It starts at column 1 to pass over the
// filler, so element 0 of the result is column 1 of the file. Text cells come out as 0, and row r
// must exist.
std::vector<double> row(const TextTable& t, size_t r) {
    std::vector<double> out;
    for (size_t c = 1; c < t[r].size(); ++c) out.push_back(MasterCell::real(t, r, c));
    return out;
}

}  // namespace

TEST(ShippedMasterData, AllFilesLoadAndTextsAreEmptiedByTheParse) {
    city::TextManager tm;
    for (const char* f : city::TextManager::MASTER_FILES) tm.addFile(f);
    EXPECT_FALSE(tm.isAllLoaded());  // reads complete on a later pump
    rt::pumpMain();
    ASSERT_TRUE(tm.isAllLoaded());
    EXPECT_FALSE(tm.hasFailure());
    // The texts must be present before the parse; otherwise the check that they are empty
    // afterwards would prove nothing.
    for (const char* f : city::TextManager::MASTER_FILES) EXPECT_FALSE(tm.getLoadText(f).empty()) << f;
    Pro pro;
    pro.onCompleteLoader(tm);
    for (const char* f : city::TextManager::MASTER_FILES) EXPECT_TRUE(tm.getLoadText(f).empty()) << f;
}

TEST(ShippedMasterData, BuildingKinds) {
    const TextTable house = shipped("1jutakuElem.txt");
    EXPECT_EQ(row(house, 1), (std::vector<double>{1, 0, 1, 1, 0, 0, 0, 20, 0, 8, 1, 1, 0, 2, 1.8, 1, 0, 1, 0}));
    EXPECT_EQ(house[1][8], "20 ");  // the conversion must ignore trailing spaces
    Pro& pro = rulestest::shippedPro();
    // These three arrays are indexed by category, 1 to 4, so element 0 is a placeholder that the
    // loop leaves out.
    const int counts[] = {0, 12, 12, 12, 16};
    const size_t columns[] = {0, 19, 19, 19, 16};
    const char* files[] = {"", "1jutakuElem.txt", "2shogyoElem.txt", "5kokyoElem.txt", "6tokushuElem.txt"};
    for (int c = 1; c <= 4; ++c) {
        const TextTable t = shipped(files[c]);
        const auto* m = pro.getFieldObjectMasta(c);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->MAX_PATTERN, counts[c]);
        for (int p = 1; p <= counts[c]; ++p) {
            // One more than the column count, because index 0 of a parsed row is the filler.
            EXPECT_EQ(t[static_cast<size_t>(p)].size(), columns[c] + 1) << files[c] << " row " << p;
            EXPECT_FALSE(m->getObjectName(p).empty());
            // Patterns 1 to 4 cover a single cell and the later ones 2 x 2 cells, in all four
            // categories.
            const int side = p <= 4 ? 1 : 2;
            EXPECT_EQ(m->getObjectSizeX(p), side);
            EXPECT_EQ(m->getObjectSizeY(p), side);
            EXPECT_GT(m->getObjectCost(p), 0);
            // Category 4 has to leave the loop here: the static_cast below is not checked at run
            // time and is meant for the ordinary building tables of categories 1 to 3.
            if (c == 4) continue;
            const auto* b = static_cast<const city::BuildingMasta*>(m);
            EXPECT_GE(b->getCostKeisuu(p), 1.7);
            EXPECT_LE(b->getCostKeisuu(p), 1.8);
            EXPECT_GT(b->getRankUpBaseCost(p), 0);
            if (p > 1) {
                EXPECT_GE(m->getObjectCost(p), m->getObjectCost(p - 1) * 100);  // powers of ten per row
            }
        }
    }
    const TextTable sp = shipped("6tokushuElem.txt");
    // Only the first nine columns are compared as numbers. The name is overwritten with -1 on both
    // sides, so its converted value has no influence, and the columns from 10 on are compared as
    // text below.
    std::vector<double> spBase = row(sp, 1);
    spBase.resize(9);
    spBase[1] = -1;  // the name
    EXPECT_EQ(spBase, (std::vector<double>{1, -1, 1, 1, 0, 0, 0, 30, 0}));
    // Element 10 is column 10, thanks to the filler at index 0; columns 10 to 16 make up the seven
    // texts expected here.
    EXPECT_EQ(std::vector<std::string>(sp[1].begin() + 10, sp[1].end()),
              (std::vector<std::string>{"ALL", "INCOME", "4", "1", "99", "AROUND", "1"}));
    EXPECT_EQ(pro.getFieldObjectMasta(4)->getObjectCost(1), 30);
}

TEST(ShippedMasterData, SpecialEffectsStayInRange) {
    const city::SpBuildingMasta& sp = rulestest::shippedPro().getSpBuildingMasta();
    int costdowns = 0;
    for (int p = 1; p <= sp.MAX_PATTERN; ++p) {
        const std::string type = sp.getEffectType(p);
        const std::string area = sp.getEffectArea(p);
        EXPECT_TRUE(area == "AROUND" || area == "ALL") << p;
        EXPECT_GT(sp.getLimitLv(p), 0);
        if (area == "AROUND") {
            // An effect on the surroundings needs a radius of at least one cell, or it would reach
            // no neighbour. Rows with ALL have no such demand.
            EXPECT_GT(sp.getEffectAreaSize(p), 0);
        }
        if (type == "COSTDOWN") {
            ++costdowns;
            EXPECT_EQ(sp.getEffectBASE(p), 0);
            EXPECT_EQ(sp.getEffectADDING(p), 0.1);
            // At its highest level the cost-down leaves part of the cost.
            EXPECT_LE(sp.getEffectBASE(p) + sp.getLimitLv(p) * sp.getEffectADDING(p), Pro::COSTDOWN_LIMIT + 1e-9);
        }
        if (type == "RANKUPTIME") {
            // BASE + ADDING is the effect at level 1, so even a newly built one has a time factor
            // of at least 1.
            EXPECT_GE(sp.getEffectBASE(p) + sp.getEffectADDING(p), 1);
        }
    }
    // Besides fixing the number of cost-down buildings, this proves that the checks in the
    // COSTDOWN branch ran at all.
    EXPECT_EQ(costdowns, 1);
}

TEST(ShippedMasterData, WaitsAndYields) {
    Pro& pro = rulestest::shippedPro();
    const TextTable wait = shipped("1jutakuHouchi.txt");
    EXPECT_EQ(row(wait, 1),
              (std::vector<double>{50, 101, 203, 408, 820, 1648, 3312, 6657, 13381, 26896, 54061, 108663}));
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(pro.getRankupTimeMasta(c)->getRankLimit(), 99);
    const auto* sp = pro.getRankupTimeMasta(4);
    EXPECT_EQ(sp->getRankLimit(), 20);
    for (int lv = 1; lv <= 20; ++lv)
        for (int p = 1; p <= 16; ++p) EXPECT_EQ(sp->getHouchiTime(lv, p), 0);
    // Sixteen patterns plus the filler at index 0. The size is checked on the raw table because an
    // absent cell would also read as 0 and pass the loop above.
    EXPECT_EQ(shipped("6tokushuHouchi.txt")[1].size(), 17u);

    EXPECT_EQ(row(shipped("1jutakuGrow.txt"), 1),
              (std::vector<double>{1, 7, 41, 194, 798, 3101, 11767, 44296, 166572, 627597, 2371389, 4194305}));
    EXPECT_EQ(row(shipped("5kokyoGrow.txt"), 1), (std::vector<double>{1, 2, 3, 5, 8, 12, 18, 27, 41, 62, 93, 140}));
    // Walks 3 x 99 x 12 = 3564 cells and compares each with its neighbour one level and one
    // pattern lower. Yields may stay equal from one level to the next but must rise from pattern
    // to pattern; waits may not fall as the level rises. ASSERT ends the test at the first bad
    // cell, so one wrong row does not flood the log.
    for (int c = 1; c <= 3; ++c) {
        const city::GrowMasta& g = pro.growMastas[static_cast<size_t>(c)];
        ASSERT_GE(g.getRowCount(), 99);
        for (int lv = 1; lv <= 99; ++lv)
            for (int p = 1; p <= 12; ++p) {
                const double y = g.getGrowUpValuePerFiveSecond(lv, p);
                ASSERT_GT(y, 0) << c << " " << lv << " " << p;
                if (lv > 1) {
                    ASSERT_GE(y, g.getGrowUpValuePerFiveSecond(lv - 1, p));
                }
                if (p > 1) {
                    ASSERT_GT(y, g.getGrowUpValuePerFiveSecond(lv, p - 1));
                }
                const double w = pro.getRankupTimeMasta(c)->getHouchiTime(lv, p);
                ASSERT_GT(w, 0);
                if (lv > 1) {
                    ASSERT_GE(w, pro.getRankupTimeMasta(c)->getHouchiTime(lv - 1, p));
                }
            }
    }
}

TEST(ShippedMasterData, CityLevelsFieldSizesAndSteps) {
    Pro& pro = rulestest::shippedPro();
    const auto& cap = pro.capitalRankMasta;
    ASSERT_EQ(cap.MAX_CITY_LV, 13);
    EXPECT_EQ(cap.getTapValue(1), 10);
    // The file writes this number with an exponent. Conversion has to read the whole text:
    // stopping at the first non-digit would give 1 instead of 1e12.
    EXPECT_EQ(shipped("CapitalRank.txt")[2][7], "1E+12");
    EXPECT_EQ(cap.getTapValue(2), 1e12);
    for (int lv = 1; lv <= 13; ++lv) {
        // City level, skin number and field level run in step, so the field a city gets can be
        // read straight from its level.
        EXPECT_EQ(cap.getSkinNo(lv), lv);
        EXPECT_EQ(cap.getFieldLv(lv), lv);
        EXPECT_EQ(cap.getJinkouJoken(lv), 0);
        EXPECT_FALSE(cap.getName(lv).empty());
        if (lv > 1) {
            EXPECT_GT(cap.getTapValue(lv), cap.getTapValue(lv - 1));
        }
    }
    const auto& field = pro.fieldLvMasta;
    ASSERT_EQ(field.getRowCount(), 33);
    EXPECT_EQ(field.FIELD_LV_MAX, 29);
    for (int lv = 1; lv <= 33; ++lv) {
        // The side grows by one per level from 5 at level 1 to 16 at level 12, and stays at 17
        // from level 13 on, through the rows beyond FIELD_LV_MAX too.
        const int side = lv < 13 ? 4 + lv : 17;
        EXPECT_EQ(field.getYLimit(lv), side);
        EXPECT_EQ(field.getXLimit(lv), side);
    }
    const auto& b = pro.baisokuMasta;
    ASSERT_EQ(b.getSTEPLIMIT(), 27);
    // Step 1 is the ground step: it asks for nothing and gives nothing, so a reputation below 120
    // still has a step.
    EXPECT_EQ(b.getBairitsu(1), 0);
    EXPECT_EQ(b.getJoken(1), 0);
    EXPECT_EQ(b.getBairitsu(2), 60);
    EXPECT_EQ(b.getJoken(2), 120);
    EXPECT_EQ(b.getBairitsu(27), 306000);
    EXPECT_EQ(b.getJoken(27), 999999999);
    // The step is looked up by its condition, so conditions must rise strictly for each step to be
    // reachable: 119 belongs to step 1 and 120 to step 2. The multipliers rise with them, so a
    // better reputation pays more.
    for (int s = 2; s <= 27; ++s) {
        EXPECT_GT(b.getJoken(s), b.getJoken(s - 1));
        EXPECT_GT(b.getBairitsu(s), b.getBairitsu(s - 1));
    }
}

TEST(ShippedMasterData, MissionLadders) {
    Pro& pro = rulestest::shippedPro();
    // Pairs a mission ladder with its expected number of levels. The pointer is borrowed from pro,
    // which keeps the ladder alive for the length of the test.
    struct Ladder {
        const city::MissionData* m;
        int rows;  // 0: any number of levels
    };
    const Ladder ladders[] = {
        {pro.JinkouMission.get(), 12},     {pro.KensetsuMission.get(), 10}, {pro.GetBonusMission.get(), 0},
        {pro.HyoubanMission.get(), 6},     {pro.LoginMission.get(), 17},    {pro.ShojikinMission.get(), 5},
        {pro.TapMission.get(), 21},        {pro.ViewCmMission.get(), 21},   {pro.ZeishuMission.get(), 5},
        {pro.AirshipMissionOne.get(), 21}, {pro.AirshipMissionTwo.get(), 0}};
    for (const Ladder& l : ladders) {
        if (l.rows) {
            EXPECT_EQ(l.m->MAX_MISSIONLV, l.rows);
        }
        // An empty ladder would pass the loop below without a single check, which matters for the
        // two entries whose row count is left open.
        ASSERT_GT(l.m->MAX_MISSIONLV, 0);
        for (int lv = 1; lv <= l.m->MAX_MISSIONLV; ++lv) {
            EXPECT_GT(l.m->getBonus(lv), 0) << l.m->jokenString << " " << lv;
            EXPECT_GT(l.m->getJoken(lv), 0);
            if (lv > 1) {
                EXPECT_GT(l.m->getJoken(lv), l.m->getJoken(lv - 1));
                // Ticket ladders may pay the same number at neighbouring levels; the other kinds
                // of reward must grow with each level.
                if (l.m->RewardType != city::MissionData::RewardType_Ticket) {
                    EXPECT_GT(l.m->getBonus(lv), l.m->getBonus(lv - 1));
                }
            }
        }
    }
    // The population ladder gives city levels 2 to 13, all within the city-level table.
    EXPECT_EQ(pro.JinkouMission->getJoken(1), 10000);
    for (int lv = 1; lv <= 12; ++lv) EXPECT_EQ(pro.JinkouMission->getBonus(lv), lv + 1);
    EXPECT_LE(pro.JinkouMission->getJoken(12), 1e16);  // reachable under the population cap
    EXPECT_EQ(pro.ShojikinMission->getJoken(1), 1e12);
    EXPECT_EQ(pro.ShojikinMission->getBonus(1), 2);
    // The condition is kept as a figure and a power of a thousand: 50 x 1000^9 = 5e28. The
    // expected value is computed with the same operations, so an exact comparison holds.
    EXPECT_EQ(pro.ShojikinMission->getJoken(2), std::ceil(50 * std::pow(1000.0, 9)));
    EXPECT_EQ(pro.ShojikinMission->getBonus(2), 4);
    EXPECT_EQ(pro.ZeishuMission->getJoken(1), 1000);
    EXPECT_EQ(pro.ZeishuMission->getBonus(1), 2);
    // The four building tables have 12 + 12 + 12 + 16 = 52 patterns, so adding a building to one
    // of them means changing this condition as well.
    EXPECT_EQ(pro.KensetsuMission->getJoken(10), 52);  // every kind of building once
    const TextTable tap = shipped("tapMissionElem.txt");
    EXPECT_EQ(MasterCell::rowCount(tap), 15u);
    for (size_t r = 1; r <= 15; ++r) EXPECT_NE(tap[r][2].find("NN"), std::string::npos);
}

TEST(ShippedMasterData, News) {
    Pro& pro = rulestest::shippedPro();
    EXPECT_EQ(pro.randomNewsMasta.NEWS_PATTERN, 24);
    EXPECT_EQ(pro.normalNewsMasta.NEWS_PATTERN, 12);
    EXPECT_EQ(pro.specialNewsMasta.NEWS_PATTERN, 16);
    for (int c = 1; c <= 3; ++c) {
        const int n = pro.normalNewsMasta.getPatternRandomIndexArray(c);
        // A result of 0 means that no news of the category was found, so this has to hold before n
        // is used as a row number.
        ASSERT_GE(n, 1);
        EXPECT_EQ(pro.normalNewsMasta.getCategoly(n), c);
    }
    for (int n = 1; n <= 24; ++n) EXPECT_EQ(pro.randomNewsMasta.getCategoly(n), 0);
    for (int n = 1; n <= 16; ++n) EXPECT_FALSE(pro.specialNewsMasta.getNaiyo(n).empty());
}

// A damaged master file is told in one error line naming the file and the row; the game reads it as
// before (absent cells and non-numbers read as 0).
TEST(DamagedMasterData, EachDamageIsToldOnceWithTheFileAndTheRow) {
    const std::string dir = std::string(POLKAMORE_DATA_DIR) + "/textfile/";
    const auto text = [&](const std::string& name) {
        std::ifstream in(dir + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string field = text("fieldLvElem.txt"), house = text("1jutakuElem.txt"), rank = text("CapitalRank.txt");
    // Gives the offset just behind the given number of line ends, which is where the next row
    // starts: 2 gives the start of row 3. The text must have that many line ends, since a failed
    // find plus 1 is 0.
    const auto lineEnd = [](const std::string& t, int lines) {
        size_t at = 0;
        for (int i = 0; i < lines; ++i) at = t.find('\n', at) + 1;
        return at;
    };
    std::string badNumber = rank;
    // Swaps the first cell of row 3 for a non-number: the replaced span runs from the row's start
    // to its first tab, so the other cells keep their columns.
    badNumber.replace(lineEnd(rank, 2), rank.find('\t', lineEnd(rank, 2)) - lineEnd(rank, 2), "3x");
    // One damaged file and the words its error line must contain. The first case is the undamaged
    // file, which shows that a good set of files logs no error.
    struct Case {
        const char* file;
        std::string content;
        const char* row;  // what the line says of the row ("" for no line)
    } cases[] = {
        {"fieldLvElem.txt", field, ""},
        {"fieldLvElem.txt", field.substr(0, field.size() * 4 / 10), "15 行目"},  // cut to 40 %
        {"fieldLvElem.txt", field.substr(0, lineEnd(field, 10)), "10 行"},       // cut at a line end
        {"1jutakuElem.txt", house.substr(0, lineEnd(house, 4) + 12), "5 行目"},  // a table cut short
        {"CapitalRank.txt", badNumber, "3 行目 1 列目 \"3x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.row);
        rulestest::TempTextDir damaged;
        // The full set is written each time with one file exchanged, so an error line can only
        // come from the damage and not from a file that is absent.
        for (const char* f : city::TextManager::MASTER_FILES)
            damaged.write(f, f == std::string(c.file) ? c.content : text(f));
        // The capture has to exist before loadPro runs, because the errors are logged while the
        // files are read.
        testsupport::LogCapture log;
        const auto pro = rulestest::loadPro(damaged.path());
        std::vector<std::string> errors;
        for (const std::string& l : log.lines)
            if (l.find("<ERROR>") != std::string::npos) errors.push_back(l);
        if (*c.row == '\0') {
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // One damage must give a single line, even if it leaves many rows or cells unreadable.
        ASSERT_EQ(errors.size(), 1u) << errors.front();
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.row), std::string::npos) << errors[0];
    }
}
