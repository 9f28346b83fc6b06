/*
 * Checks the rule object built from the master files: its number formats, cost and yield formulas,
 * table look-ups, cell codes, missions and button looks. Tests on real values share the instance
 * from shippedPro. Tests on rounding or missing data write a few small files into a temporary
 * directory and load a Pro of their own from it, so the figures can be followed by hand.
 * Out-of-range look-ups are tried alongside the valid ones, and they mostly answer 0, null or an
 * empty text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "app/MyClickManager.h"
#include "rules/RulesTestSupport.h"
#include "runtime/Sprite.h"
#include "support/StageFixture.h"

using city::Pro;

TEST(ProFormats, MoneyWithALetterPerPowerOfThousand) {
    const Pro& pro = rulestest::shippedPro();
    // The letter stands for the power of a thousand, A for 0: 1234567 / 1000^2 = 1.234567 gives
    // 1.234C. Further digits are cut, so 999.9999 stays 999.999A. Z is the last letter, and beyond
    // it the figure grows instead. From 1e75 on the expected texts lie one thousandth below the
    // round figure.
    const std::pair<double, const char*> cases[] = {{0, "0.000A"},      {50, "50.000A"},        {12.5, "12.500A"},
                                                    {999, "999.000A"},  {999.9999, "999.999A"}, {1000, "1.000B"},
                                                    {1500, "1.500B"},   {1234567, "1.234C"},    {1e12, "1.000E"},
                                                    {1e75, "999.999Y"}, {1e78, "999.999Z"},     {1e81, "999999.999Z"}};
    for (const auto& [v, s] : cases) EXPECT_EQ(pro.getMoneyString(v), s) << v;
    EXPECT_EQ(pro.getMoneyString(1500, true), "1.500<font color='#DF4D60'>B</font>");
    // The same text in two pieces, figure and letter; with the flag set, the colour is put on the
    // letter alone.
    const Pro::MoneyParts parts = pro.getMoneyStringObject(1500, true);
    EXPECT_EQ(parts.money, "1.500");
    EXPECT_EQ(parts.si, "<font color='#DF4D60'>B</font>");

    // This variant rounds to three decimals, and the letter must follow the rounded figure:
    // 999.9995 becomes 1000.000 and is therefore shown as 1.000B, not as 1000.000A.
    const std::pair<double, const char*> rounds[] = {
        {999.9995, "1.000B"}, {1.9999, "2.000A"}, {1999.9999, "2.000B"}, {1.5, "1.500A"}, {1e81, "1000000.000Z"}};
    for (const auto& [v, s] : rounds) EXPECT_EQ(pro.getMoneyRounds(v), s) << v;
}

TEST(ProFormats, PopulationInJapaneseGroups) {
    struct Case {
        double n;
        int kaisu;
        const char* text;
    };
    // kaisu is how many groups of four digits are shown, from the highest down. 123456789 splits
    // into 1, 2345 and 6789; two groups give 1億2345万, and the rest is dropped, not rounded. Groups
    // after the first keep their leading zeros, as in 1万0000, and the lowest group has no unit. A
    // kaisu of 0 acts like 1.
    const Case cases[] = {{7, 2, "7"},
                          {1234, 2, "1234"},
                          {9999, 2, "9999"},
                          {10000, 2, "1万0000"},
                          {12345, 2, "1万2345"},
                          {5000000, 2, "500万0000"},
                          {100000000, 2, "1億0000万"},
                          {123456789, 2, "1億2345万"},
                          {123456789012, 2, "1234億5678万"},
                          {1e16, 2, "1京0000兆"},
                          {1.2e20, 2, "1垓2000京"},
                          {10000, 1, "1万"},
                          {12345, 1, "1万"},
                          {123456789012, 1, "1234億"},
                          {123456789012, 0, "1234億"},
                          {123456789012, 3, "1234億5678万9012"}};
    for (const Case& c : cases) EXPECT_EQ(Pro::getAboutStringJP(c.n, c.kaisu), c.text) << c.n << " " << c.kaisu;
}

TEST(ProFormats, RemainingTimeInOneUnit) {
    // The largest unit that fits is used and the remainder is dropped: 7199 seconds is one second
    // short of two hours and reads 1時間, and 306000 / 3600 = 85 hours. Negative time reads as 0
    // seconds.
    const std::pair<int, const char*> cases[] = {{0, "0秒"},      {-5, "0秒"},     {59, "59秒"},
                                                 {60, "1分"},     {61, "1分"},     {3599, "59分"},
                                                 {3600, "1時間"}, {7199, "1時間"}, {306000, "85時間"}};
    for (const auto& [s, text] : cases) EXPECT_EQ(Pro::getDecreaseTime(s), text) << s;
}

TEST(ProFormulas, RankupCostGrowsByTheFactorAndIsMemoisedInAnyOrder) {
    Pro& a = rulestest::shippedPro();
    // House pattern 1: base 8, factor 1.8.
    EXPECT_EQ(a.calcObjectRankupCost(1, 1, 1, 1), 8);
    // The factor is applied level - 1 times: level 2 gives 8 x 1.8 = 14.4 and level 4 gives 8 x
    // 1.8^3 = 46.656.
    EXPECT_DOUBLE_EQ(a.calcObjectRankupCost(1, 1, 2, 1), 14.4);
    EXPECT_DOUBLE_EQ(a.calcObjectRankupCost(1, 1, 4, 1), 8 * 1.8 * 1.8 * 1.8);
    // A newly loaded Pro starts without remembered costs. It is asked for level 5 before level 3,
    // the reverse of the calls on a below, and the exact comparison shows that the order of the
    // questions does not change a single bit.
    std::unique_ptr<Pro> b = rulestest::loadPro(std::string(POLKAMORE_DATA_DIR) + "/textfile");
    const double five = b->calcObjectRankupCost(2, 7, 5, 1);
    const double three = b->calcObjectRankupCost(2, 7, 3, 1);
    EXPECT_EQ(three, a.calcObjectRankupCost(2, 7, 3, 1));
    EXPECT_EQ(five, a.calcObjectRankupCost(2, 7, 5, 1));
    // Level 99 is the rank limit and pattern 12 the dearest public building, so this is the far
    // end of that table; its cost must stay under the 1e81 at which applyCostDown caps.
    EXPECT_GT(a.calcObjectRankupCost(3, 12, 99, 1), 0);
    EXPECT_LT(a.calcObjectRankupCost(3, 12, 99, 1), 1e81);
    // Invalid look-ups answer 0: level below 1 or beyond the rank limit, unknown pattern or category.
    for (auto [c, p, l] : {std::tuple{1, 1, 0}, {1, 1, -3}, {1, 1, 100}, {1, 13, 1}, {1, 0, 1}, {4, 1, 1}, {99, 99, 1}})
        EXPECT_EQ(a.calcObjectRankupCost(c, p, l, 1), 0) << c << " " << p << " " << l;
}

TEST(ProFormulas, CostDownNeverTakesTheWholeCost) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The reduction is held between 0 and 0.9: 0.2 leaves 80 of 100, while 1.0 and 5.0 both leave
    // 10. A negative or NaN reduction counts as none.
    const std::pair<double, double> cases[] = {{0, 100},  {0.2, 80}, {0.9, 10}, {1.0, 10},
                                               {5.0, 10}, {-1, 100}, {nan, 100}};
    for (const auto& [f, cost] : cases) {
        EXPECT_NEAR(Pro::applyCostDown(100, f), cost, 1e-9) << f;
        EXPECT_GT(Pro::applyCostDown(100, f), 0);
    }
    // The cap applies even where nothing is taken off.
    EXPECT_EQ(Pro::applyCostDown(1e90, 0), 1e81);
}

TEST(ProFormulas, YieldsRoundUpAndTakeWholeBonuses) {
    // Level-1 yields g: shops 2.5 (pattern 1) and 1.1 (pattern 2); houses 7 and 2; public 2.
    rulestest::TempTextDir dir;
    // Each line is a level and each tab-separated cell a pattern, so these one-line files know
    // level 1 alone. That is what makes level 2 an invalid look-up further down.
    dir.write("2shogyoGrow.txt", "2.5\t1.1\n");
    dir.write("1jutakuGrow.txt", "7\t2\n");
    dir.write("5kokyoGrow.txt", "2\n");
    std::unique_ptr<Pro> pro = rulestest::loadPro(dir.path());
    // 2.5 x 1.2 x 3 = 9. Money is rounded up to thousandths, whereas people and reputation are
    // rounded up to whole numbers.
    EXPECT_EQ(pro->calcObjectPerformance(2, 1, 1, 1.2, 3), 9);
    EXPECT_EQ(pro->calcObjectPerformance(2, 2, 1, 1, 3), 3.301);    // 1.1 x 3 x 1000 is just above 3300
    EXPECT_EQ(pro->calcObjectPerformance(2, 2, 1, 1, 3.9), 3.301);  // the bonus counts as 3
    // A bonus of 1 or less leaves the yield as it is, so a bonus of 0 means no bonus and does not
    // wipe out the income.
    for (double low : {0.0, 0.5, 1.0}) EXPECT_EQ(pro->calcObjectPerformance(2, 1, 1, 1, low), 2.5);
    EXPECT_EQ(pro->calcObjectJinkouPerfomance(1, 1, 1, 1, 0), 7);
    // 2 x 1.01 = 2.02 people, which becomes 3.
    EXPECT_EQ(pro->calcObjectJinkouPerfomance(1, 2, 1, 1.01, 0), 3);  // always upward
    EXPECT_EQ(pro->calcObjectJinkouPerfomance(1, 2, 1, 1, 3.9), 6);
    // 2 x 2.5 = 5 exactly; had the bonus been cut to 2 as for shops and houses, the result would
    // be 4.
    EXPECT_EQ(pro->calcObjectPopular(3, 1, 1, 2.5), 5);
    EXPECT_EQ(pro->calcObjectPopular(3, 1, 1, 3.9), 8);  // public buildings take the bonus as a real
    // Another category, or a look-up outside the table, yields 0.
    EXPECT_EQ(pro->calcObjectPerformance(1, 1, 1, 1, 0), 0);
    EXPECT_EQ(pro->calcObjectJinkouPerfomance(2, 1, 1, 1, 0), 0);
    EXPECT_EQ(pro->calcObjectPopular(1, 1, 1, 0), 0);
    // The next three ask for level 2 of a one-level table, pattern 3 of two, and level 0.
    EXPECT_EQ(pro->calcObjectPerformance(2, 1, 2, 1, 0), 0);
    EXPECT_EQ(pro->calcObjectJinkouPerfomance(1, 3, 1, 1, 0), 0);
    EXPECT_EQ(pro->calcObjectPopular(3, 1, 0, 0), 0);
    // An infinite multiplier answers 0, so infinity cannot get into the sums built on this yield.
    EXPECT_EQ(pro->calcObjectPerformance(2, 1, 1, std::numeric_limits<double>::infinity(), 0), 0);
}

TEST(ProFormulas, SpecialEffectsByExactType) {
    const Pro& pro = rulestest::shippedPro();
    struct Case {
        int pattern, level;
        city::SpecialEffective e;
    };
    // Shipped rows: 1 ALL/INCOME 4+1/level, 4 COSTDOWN 0+0.1, 8 RANKUPTIME 1+0.1, 11 TAP, 12 ALL/ALL 2+1.
    const Case cases[] = {{1, 3, {7, 0, 0, 0, 0}},  {4, 2, {0, 0, 0, 0, 0.2}}, {8, 10, {0, 0, 0, 2, 0}},
                          {11, 5, {0, 0, 0, 0, 0}}, {12, 1, {3, 3, 3, 0, 0}},  {0, 1, {0, 0, 0, 0, 0}},
                          {17, 1, {0, 0, 0, 0, 0}}};
    // The effect is base + level x step: pattern 1 at level 3 gives 4 + 3 x 1 = 7 and pattern 8 at
    // level 10 gives 1 + 10 x 0.1 = 2. TAP belongs to none of the five fields and leaves them at
    // 0, as do patterns 0 and 17 just outside the table.
    for (const Case& c : cases) {
        const city::SpecialEffective e = pro.getSpecialEffective(c.pattern, c.level);
        EXPECT_DOUBLE_EQ(e.incomeBONUS, c.e.incomeBONUS) << c.pattern;
        EXPECT_DOUBLE_EQ(e.jinkouBONUS, c.e.jinkouBONUS) << c.pattern;
        EXPECT_DOUBLE_EQ(e.hyoubanBONUS, c.e.hyoubanBONUS) << c.pattern;
        EXPECT_DOUBLE_EQ(e.timeBONUS, c.e.timeBONUS) << c.pattern;
        EXPECT_DOUBLE_EQ(e.costBONUS, c.e.costBONUS) << c.pattern;
    }
    const city::SpBuildingMasta& sp = pro.getSpBuildingMasta();
    EXPECT_EQ(sp.getEffectString(11),
              "市長の家をタップした時に得られる金額が<font color='#008000'>REPLACE</font>倍にアップ<br>");
    // rfind with start position 0 can match at the very beginning alone, so this tests the opening
    // words and leaves the rest of the text open.
    EXPECT_EQ(sp.getEffectString(12).rfind("周囲2マスの全ての性能が", 0), 0u);
    EXPECT_EQ(sp.getEffectString(2).rfind("周囲1マスの<font color='#FF0000'>住宅</font>の人口が", 0), 0u);
    EXPECT_EQ(sp.getEffectCategoly(1), 99);
    EXPECT_EQ(sp.getEffectCategoly(2), 1);
    EXPECT_EQ(sp.getEffectCategoly(11), 0);
}

TEST(ProTables, LookUps) {
    const Pro& pro = rulestest::shippedPro();
    const auto& b = pro.baisokuMasta;
    // The answer is the highest step whose condition is met: 119 stays in step 1, 120 reaches step
    // 2. A negative reputation still falls into step 1, not below the table.
    for (auto [rep, step] : {std::pair{0, 1}, {119, 1}, {120, 2}, {-5, 1}, {999999998, 26}, {999999999, 27}})
        EXPECT_EQ(b.getSTEP(rep), step) << rep;
    EXPECT_EQ(b.getBairitsu(0), 0);
    EXPECT_EQ(b.getBairitsu(28), 0);

    ASSERT_NE(pro.getFieldObjectMasta(4), nullptr);
    EXPECT_EQ(pro.getFieldObjectMasta(4)->getObjectSizeX(5), 2);
    // Categories without a table give a null pointer, so callers have to test the result before
    // using it.
    for (int c : {0, 5, 6, 99}) EXPECT_EQ(pro.getFieldObjectMasta(c), nullptr);
    for (int c : {0, 5}) EXPECT_EQ(pro.getRankupTimeMasta(c), nullptr);
    EXPECT_EQ(pro.getFieldObjectMasta(1)->getObjectName(13), "");
    EXPECT_EQ(pro.capitalRankMasta.getTapValue(14), 0);
    EXPECT_EQ(pro.fieldLvMasta.getYLimit(34), 0);
    EXPECT_EQ(pro.normalNewsMasta.getPatternRandomIndexArray(9), 0);

    EXPECT_EQ(Pro::getCategolyName(1), "住宅");
    EXPECT_EQ(Pro::getCategolyName(4), "特別");
    EXPECT_EQ(Pro::getCategolyName(99), "Undefined");
    EXPECT_EQ(pro.displayDifferHeight, 0);
    // The difference is 1110 - 960 = 150; without a display argument it is 0.
    EXPECT_EQ(Pro(Pro::Display{640, 960, 640, 1110}).displayDifferHeight, 150);
}

TEST(ProTables, RandomNewsOfACategory) {
    rulestest::TempTextDir dir;
    // Rows 1 and 3 are house news, so the draws for category 1 must give exactly these two row
    // numbers. KOKYO has row 4 alone and gives it every time.
    dir.write("NormalNews.txt", "a\tJUTAKU\t1\nb\tSHOGYO\t1\nc\tJUTAKU\t2\nd\tKOKYO\t1\n");
    std::unique_ptr<Pro> pro = rulestest::loadPro(dir.path());
    const city::NewsMasta& news = pro->normalNewsMasta;
    std::set<int> houses;
    // The draw is random, so the test collects 200 of them; missing one of two equally likely rows
    // that often is practically impossible.
    for (int i = 0; i < 200; ++i) houses.insert(news.getPatternRandomIndexArray(1));
    EXPECT_EQ(houses, (std::set<int>{1, 3}));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(news.getPatternRandomIndexArray(3), 4);
    EXPECT_EQ(news.getPatternRandomIndexArray(0), 0);
}

TEST(ProCellCodes, EncodeAndDecode) {
    // The code is category x 10000 + pattern x 100: 2 x 10000 + 12 x 100 = 21200.
    EXPECT_EQ(Pro::createCellData(2, 12), 21200);
    EXPECT_EQ(Pro::createCellData(1, 5), 10500);
    EXPECT_EQ(Pro::createCellData(4, 16), 41600);
    EXPECT_EQ(Pro::createCellData(99, 99), 999900);
    struct Case {
        int code, categoly, pattern;
    };
    // Decoding ignores the last two digits: 10512 / 10000 = 1, the remaining 512 / 100 = 5, and
    // the 12 is dropped. For the same reason 99 decodes to 0 and 0.
    for (const Case& c : {Case{21200, 2, 12}, {999900, 99, 99}, {0, 0, 0}, {10512, 1, 5}, {99, 0, 0}}) {
        const Pro::CellKind k = Pro::readCellData(c.code);
        EXPECT_EQ(k.categoly, c.categoly) << c.code;
        EXPECT_EQ(k.pattern, c.pattern) << c.code;
    }
}

TEST(ProMissions, LaddersAndTheirListOrder) {
    Pro& pro = rulestest::shippedPro();
    const std::vector<city::MissionData*> order = {
        pro.ShojikinMission.get(),   pro.ZeishuMission.get(),    pro.KensetsuMission.get(), pro.HyoubanMission.get(),
        pro.TapMission.get(),        pro.ViewCmMission.get(),    pro.GetBonusMission.get(), pro.LoginMission.get(),
        pro.AirshipMissionOne.get(), pro.AirshipMissionTwo.get()};
    // Compares pointers, so the list must hold the very objects of the named members, in this
    // order. JinkouMission is not in it and is checked separately below.
    EXPECT_EQ(pro.missionList, order);
    using M = city::MissionData;
    // Runs parallel to order: the entry at index i is the reward type of the ladder at index i, so
    // both have to change together.
    const int types[] = {M::RewardType_ZeishuBonus, M::RewardType_ZeishuBonus, M::RewardType_ZeishuBonus,
                         M::RewardType_ZeishuBonus, M::RewardType_TapBonus,    M::RewardType_Ticket,
                         M::RewardType_Ticket,      M::RewardType_Ticket,      M::RewardType_Ticket,
                         M::RewardType_Ticket};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->RewardType, types[i]) << i;
    EXPECT_EQ(pro.JinkouMission->RewardType, M::RewardType_CityLv);
    EXPECT_EQ(pro.ShojikinMission->jokenString, "所持金をNN以上にする");
    EXPECT_EQ(pro.JinkouMission->historyString, "人口NN人突破。");
    const int n = pro.TapMission->MAX_MISSIONLV;
    // Beyond the last level the reward stays at that of the last level, but the condition reads 0.
    // Level 0 gives 0 for both, so a condition of 0 must not be taken as met.
    EXPECT_EQ(pro.TapMission->getBonus(n + 5), pro.TapMission->getBonus(n));
    EXPECT_EQ(pro.TapMission->getBonus(0), 0);
    EXPECT_EQ(pro.TapMission->getJoken(n + 1), 0);
    EXPECT_EQ(pro.ShojikinMission->getBonus(9), pro.ShojikinMission->getBonus(5));
    EXPECT_EQ(pro.ShojikinMission->getJoken(0), 0);
    EXPECT_EQ(pro.ShojikinMission->getMissionString(), "");
}

TEST(ProMissions, MoneyLadderConditionsAndWholeRewards) {
    rulestest::TempTextDir dir;
    // The columns are level, figure, power of a thousand and reward. Row 1 gives 1.0005 x 1000^1 =
    // 1000.5, which becomes 1001, and its reward 2.5 is cut to 2.
    dir.write("missionShojikin.txt", "1\t1.0005\t1\t2.5\n2\t50\t9\t4\n");
    dir.write("missionBuild.txt", "1\t3\t2.5\n");
    dir.write("missionHyouban.txt", "1\t\t3\n2\t9\t4\n");  // an empty field ends its line
    std::unique_ptr<Pro> pro = rulestest::loadPro(dir.path());
    EXPECT_EQ(pro->ShojikinMission->MAX_MISSIONLV, 2);
    EXPECT_EQ(pro->ShojikinMission->getJoken(1), 1001);  // rounded up to a whole number
    EXPECT_EQ(pro->ShojikinMission->getBonus(1), 2);     // money ladders read whole rewards
    EXPECT_EQ(pro->ShojikinMission->getJoken(2), std::ceil(50 * std::pow(1000.0, 9)));
    EXPECT_EQ(pro->KensetsuMission->getBonus(1), 2.5);
    // The cut-off row still counts as a level, so the row after it keeps number 2.
    EXPECT_EQ(pro->HyoubanMission->MAX_MISSIONLV, 2);
    EXPECT_EQ(pro->HyoubanMission->getJoken(1), 0);  // missing cells read as 0, never NaN
    EXPECT_EQ(pro->HyoubanMission->getBonus(1), 0);
    EXPECT_EQ(pro->HyoubanMission->getBonus(2), 4);
    // A ladder whose file is missing is empty, not absent.
    EXPECT_EQ(pro->LoginMission->MAX_MISSIONLV, 0);
    EXPECT_EQ(pro->LoginMission->getBonus(1), 0);
}

// Takes the stage and pointer input from the shared fixture, because the pressed look can be seen
// only through real mouse events.
class ProButtonLooks : public testsupport::StageTest {};

TEST_F(ProButtonLooks, DarkAndNormalSetRestingAndPressedBrightness) {
    city::MyClickManager clicks(-0.3);
    auto b = std::make_shared<rt::Sprite>();
    // The filled square covers the point (10, 10) that is pressed below.
    b->graphics().beginFill(0x336699);
    b->graphics().drawRect(0, 0, 100, 100);
    b->graphics().endFill();
    stage_->addChild(b);
    // The handler is empty on purpose: registering the sprite is what puts its brightness under
    // the control of clicks.
    clicks.addEventListener(b, [](rt::MouseEvent&) {});
    // Brightness m shows as the colour multiplier 1 + m.
    struct Step {
        void (*look)(city::MyClickManager&, const rt::DisplayObject*);
        double resting, pressed;
    };
    // Normal comes after dark on the same button, so it also has to undo the dark look. Pressing
    // adds the -0.3 given to clicks to the resting brightness: 0.7 falls to 0.4 and 1 to 0.7.
    for (const Step& s : {Step{Pro::toButtonDark, 0.7, 0.4}, Step{Pro::toButtonNormal, 1, 0.7}}) {
        s.look(clicks, b.get());
        EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, s.resting);
        input_.mouseDown(10, 10);
        EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, s.pressed);
        input_.mouseUp(10, 10);
        EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, s.resting);
    }
}
