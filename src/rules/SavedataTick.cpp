// The economy tick, the refresh and the city totals of the game state.
#include <algorithm>
#include <cmath>

#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/Clock.h"
#include "runtime/StoredNumber.h"

namespace city {

namespace {

/// `sum` + `add` capped at `cap`; a non-finite addition leaves `sum` as it is.
double addCapped(double sum, double add, double cap) {
    if (!std::isfinite(add)) return sum;
    const double v = sum + add;
    // A sum that overflows to infinity also ends at the cap.
    return v >= cap ? cap : v;
}

}  // namespace

// Accepts only leaders in the category range from house to official. updateSpec and calcSpec
// depend on this, as their last else branch takes whatever is neither house nor shop for official.
bool Savedata::isYieldLeader(const CellData& c) const {
    const int cat = c.categoly();
    return c.relative != CellData::RELATIVE_TYPE_SUB && cat >= Pro::CATEGOLY_HOUSE && cat <= Pro::CATEGOLY_OFFICIAL &&
           c.pattern() != 0 && c.Type() != CellData::TYPE_BLANK;
}

// Runs one tick: credits the time since the last one, grows the pools, then either saves or
// refreshes. The result tells the caller whether one of these periodic steps ran.
bool Savedata::play_loop() {
    if (chudanFlg == 1) return false;
    const int64_t reading = rt::getTimer();
    // A timer reading behind the last one counts as no time rather than as negative income.
    const int64_t elapsed = std::max<int64_t>(reading - before, 0);
    myArchive_.set("play_millsec", std::min(playMs() + static_cast<double>(elapsed), rt::kTimeMaxMs));
    addCityClock(static_cast<double>(elapsed));
    // The rate is per second and elapsed is in milliseconds: 2000 per second over 33 ms earns 66.
    const double earned = ADD_MONEY_PERSEC * static_cast<double>(elapsed) / 1000;
    if (earned != 0) {
        money(money() + earned);
        addTotalMoney(earned);
    }
    ++loop_cnt;
    ++update_cnt;
    bool changed = false;
    // One growth step stands for five seconds, counted in ticks at the nominal frame rate; the
    // offline code divides its seconds by 5 to match. Only the pools grow here, and the totals
    // follow when calcSpec next runs.
    if (update_cnt % (Pro::FRAME_RATE * 5) == 0) {
        updateSpec(1);
        changed = true;
    }
    if (loop_cnt >= AUTO_SAVE_SPAN) {
        loop_cnt = 0;
        _save("auto");
        changed = true;
    } else if (loop_cnt % 10 == 0) {
        now = static_cast<double>(rt::wallTimeMs());
        update();
        changed = true;
    }
    // Uses the reading taken at the start, so the time spent inside this tick is credited by the
    // next one.
    before = reading;
    return changed;
}

// Moves the time base without crediting anything, so the held time is not paid by the next
// play_loop. The save counter is shared with play_loop and keeps running.
bool Savedata::holdTick() {
    if (chudanFlg == 1) return false;
    before = rt::getTimer();
    if (++loop_cnt < AUTO_SAVE_SPAN) return false;
    loop_cnt = 0;
    _save("auto");
    return true;
}

// applyMissionEffective must come before calcSpec and calcCityLvEffective, which use its
// multipliers. The time is taken from now, which callers refresh beforehand.
void Savedata::update() {
    updateNokoriSec();
    applyMissionEffective();
    calcSpec();
    calcCityLvEffective();
    calcRewardNokoriSec();
}

// Applies many steps at once at the present rate: a yield of 4 over 720 steps, one hour, adds
// 2880. The grow sums are not reset here; the offline callers zero them first and read them
// afterwards.
void Savedata::updateSpec(int64_t times) {
    if (times <= 0) return;
    const double t = static_cast<double>(times);
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            CellData& c = *FIELD_DB.at(i, k);
            if (!isYieldLeader(c)) continue;
            const CellBonus& b = cachedBonus(c);
            const int cat = c.categoly();
            if (cat == Pro::CATEGOLY_HOUSE) {
                const double y =
                    pro_.calcObjectJinkouPerfomance(cat, c.pattern(), c.level(), 1, std::trunc(b.SP_JINKOU_BONUS));
                c.pool_human = addCapped(c.pool_human, y * t, JINKOU_LIMIT);
                growJinkou_ = addCapped(growJinkou_, y * t, JINKOU_LIMIT);
            } else if (cat == Pro::CATEGOLY_SHOP) {
                const double y =
                    pro_.calcObjectPerformance(cat, c.pattern(), c.level(), 1, std::trunc(b.SP_INCOME_BONUS));
                c.pool_income = addCapped(c.pool_income, y * t, NUMBER_MAX);
                // The growth sum includes the mission multiplier, while the pool stays without it
                // because calcSpec multiplies when it reads the pool.
                growIncome_ = addCapped(growIncome_, y * t * MISSION_ZEISHU_BONUS, NUMBER_MAX);
            } else {
                const double y = pro_.calcObjectPopular(cat, c.pattern(), c.level(), std::trunc(b.SP_HYOUBAN_BONUS));
                c.pool_hyouban = addCapped(c.pool_hyouban, y * t, HYOUBAN_LIMIT);
                growHyouban_ = addCapped(growHyouban_, y * t, HYOUBAN_LIMIT);
            }
        }
    }
}

// Turns the pools into city totals and sets each active building's yield, rank-up cost and
// progress. The money rate and the records are derived once the loop has the full sums.
void Savedata::calcSpec() {
    double income = 0;
    double jinkou = 0;
    double popular = 0;
    // The waits use the speed of the previous run, because the new one depends on the popularity
    // total known only after the loop.
    const double growthSpeed = GROWTH_SPEED;
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            CellData& c = *FIELD_DB.at(i, k);
            if (c.relative == CellData::RELATIVE_TYPE_SUB || !c.isActive()) continue;
            const int cat = c.categoly();
            const int pat = c.pattern();
            const int lv = c.level();
            if (c.Type() == CellData::TYPE_SPECIAL && cat == Pro::CATEGOLY_SPECIAL) {
                const auto& sp = pro_.getSpBuildingMasta();
                const double v = sp.getEffectBASE(pat) + lv * sp.getEffectADDING(pat);
                c.setSpValue(std::isfinite(v) ? v : 0);
                // The cost rises by 5 for each further ten levels: levels 1 to 10 cost 10, level
                // 11 costs 15 and level 25 costs 20.
                c.setSpRankUpCost(10 + 5 * (static_cast<int>(std::ceil(lv / 10.0)) - 1));
                continue;
            }
            if (!isYieldLeader(c)) continue;
            const double elapsed = (now - c.GROW_START_TIME()) / 1000;
            double shop = 0;
            double house = 0;
            double pub = 0;
            if (cat == Pro::CATEGOLY_SHOP) {
                shop = c.pool_income * MISSION_ZEISHU_BONUS;
                income = addCapped(income, shop, NUMBER_MAX);
            } else if (cat == Pro::CATEGOLY_HOUSE) {
                house = c.pool_human * MISSION_JINKOU_BONUS;
                jinkou = addCapped(jinkou, house, JINKOU_LIMIT);
            } else {
                pub = c.pool_hyouban;
                popular = addCapped(popular, pub, HYOUBAN_LIMIT);
            }
            const CellBonus& b = cachedBonus(c);
            const double cost = pro_.calcObjectRankupCost(cat, pat, lv, 1);
            c.setRANKUPCOST(b.SP_COSTDOWN_BONUS != 0 ? Pro::applyCostDown(cost, b.SP_COSTDOWN_BONUS)
                                                     : std::min(cost, NUMBER_MAX));
            const RankupTimeMasta* rt = pro_.getRankupTimeMasta(cat);
            // With a table time of 600 s, a speed of 60 and a time bonus of 2, the wait is (600 -
            // 60) / 2 = 270 s. After 90 s, 180 s remain and progress is one third.
            double wait = rt->getHouchiTime(lv, pat) - growthSpeed;
            if (lv >= rt->getRankLimit()) wait = 0;
            if (b.SP_RANKUPTIME_BONUS != 0 && std::isfinite(b.SP_RANKUPTIME_BONUS)) wait /= b.SP_RANKUPTIME_BONUS;
            const double remaining = std::max(wait - elapsed, 0.0);
            double progress = elapsed / wait;
            // At the rank limit the wait is 0, so 0 / 0 gives NaN and becomes 0, while a positive
            // elapsed time gives infinity and is clamped to 1.
            if (std::isnan(progress)) progress = 0;
            c.setGrowParams(std::clamp(progress, 0.0, 1.0), std::isfinite(remaining) ? remaining : 0);
            c.setFinalProducts(shop, house, pub);
        }
    }
    INCOME_PER_HUMAN = income;
    TOTAL_JINKOU = jinkou;
    TOTAL_POPULAR = popular;
    // The rate is a product: 0.5 per person, 2000 people and a factor of 1 give 1000 per second.
    // An overflow to infinity yields 0 instead.
    const double perSec = INCOME_PER_HUMAN * TOTAL_JINKOU * env_.TEST_BAIRITSU;
    ADD_MONEY_PERSEC = std::isfinite(perSec) ? perSec : 0;
    const int step = pro_.baisokuMasta.getSTEP(static_cast<int>(TOTAL_POPULAR));
    GROWTH_SPEED = pro_.baisokuMasta.getBairitsu(step);
    if (step > getExpBaisokuMaxLv()) newRecordBaisokuLv = step;
    setRecordIncomePerHuman(INCOME_PER_HUMAN);
    setRecordJinkou(TOTAL_JINKOU);
    setRecordHyouban(TOTAL_POPULAR);
}

// Refreshes the remaining construction time of leaders that are not active yet; their start stamp
// is passed back unchanged.
void Savedata::updateNokoriSec() {
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            CellData& c = *FIELD_DB.at(i, k);
            if (c.Type() == CellData::TYPE_BLANK || c.Type() == CellData::TYPE_CHAIRMAN || c.categoly() == 0 ||
                c.relative == CellData::RELATIVE_TYPE_SUB || c.isActive())
                continue;
            const int sec = pro_.getNokoriConstructSECOND(now, c.TimeStamp(), c.categoly(), c.pattern());
            c.setTimesProperties(c.TimeStamp(), sec);
            c.setSkipTicketNum(1);
        }
    }
}

// Derives the city level from the bonus of the claimed population mission. The level only rises
// here, and one that differs from the remembered level triggers the level-up steps once.
void Savedata::calcCityLvEffective() {
    const int claimed = getGotMissionRewardLv(JINKOU_MISSION_INDEX);
    const double bonus = claimed < 1 ? 1 : pro_.JinkouMission->getBonus(claimed);
    const int lv = std::isfinite(bonus) ? static_cast<int>(std::clamp(bonus, 0.0, 1e6)) : 1;
    if (lv > CITY_LV) CITY_LV = lv;
    MAX_HOUCHI_SEC = CITY_LV < 4 ? 3600 : CITY_LV < 7 ? 7200 : 10800;
    if (CITY_LV != rememberedCityLv_) {
        cityLvupFlg = 1;
        rememberedCityLv_ = CITY_LV;
        rt::Value& years = myData_["cityLvKeikaYearArray"];
        // The year a level was reached is written only while its entry is empty, so the first date
        // stays.
        if (flag(years[CITY_LV]) == 0) years[CITY_LV] = cityYear();
        // Starts at 1 rather than at the new level, so a jump from 3 to 6 also takes in the field
        // levels between.
        for (int i = 1; i <= CITY_LV; ++i) {
            const int f = pro_.capitalRankMasta.getFieldLv(i);
            if (f > FIELD_LV) {
                FIELD_LV = f;
                pro_.fieldLvupEffectFlg = 1;
            }
        }
    }
    SHICHO_HOUSE_LV = pro_.capitalRankMasta.getSkinNo(CITY_LV);
    double tap = pro_.capitalRankMasta.getTapValue(CITY_LV) * MISSION_TAP_BONUS;
    // The bonus is 0 when no such special stands, so multiplying without this test would wipe out
    // the tap value.
    if (TAP_SP_BONUS > 1) tap *= TAP_SP_BONUS;
    HOUSE_TAP_VALUE = std::isfinite(tap) ? tap : 0;
}

// With a cooldown of 100 s and a video seen 40 s ago, 60 s are left. An expired or non-finite
// value gives 0, and the cap keeps the cast within int.
void Savedata::calcRewardNokoriSec() {
    const double left = Pro::CM_REWARD_COOL_SEC - (now - getRewardMovieTimeStampGEM()) / 1000;
    REWARD_NOKORI_SEC =
        std::isfinite(left) && left > 0 ? static_cast<int>(std::min(std::trunc(left), 2147483647.0)) : 0;
}

}  // namespace city
