// Offline credit, time skip and its preview of the game state.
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
    return v >= cap ? cap : v;
}

/// `income` x `seconds`, or NUMBER_MAX when that is not below it; 0 when not finite.
double moneyCredit(double income, double seconds) {
    const double v = income * seconds;
    if (std::isnan(v)) return 0;
    return v >= Savedata::NUMBER_MAX ? Savedata::NUMBER_MAX : v;
}

}  // namespace

void Savedata::applyHouchiTime() {
    calcCityLvEffective();
    now = static_cast<double>(rt::wallTimeMs());
    const double elapsedMs = now - num("lastTime", 0, rt::kTimeMaxMs);
    // A wall clock behind the last save credits nothing; the tick's base still moves to the present,
    // so the paused run time is not credited uncapped by the next tick either.
    if (!(elapsedMs >= 0)) {
        before = rt::getTimer();
        return;
    }
    const int64_t elapsed = std::min<int64_t>(static_cast<int64_t>(std::floor(elapsedMs / 1000)), MAX_HOUCHI_SEC);
    addCityClock(static_cast<double>(elapsed) * 1000);
    const double credit = moneyCredit(ADD_MONEY_PERSEC, static_cast<double>(elapsed));
    growJinkou_ = growHyouban_ = growIncome_ = 0;
    updateSpec(elapsed / 5);
    if (elapsed > 60) {
        houchiValue = addCapped(houchiValue, credit, NUMBER_MAX);
        houchiJinkou = addCapped(houchiJinkou, growJinkou_, JINKOU_LIMIT);
        houchiHyouban = addCapped(houchiHyouban, growHyouban_, HYOUBAN_LIMIT);
        houchiIncome = addCapped(houchiIncome, growIncome_, NUMBER_MAX);
    }
    money(money() + credit);
    addTotalMoney(credit);
    before = rt::getTimer();
}

void Savedata::toSkipHour(int hour) {
    if (hour < 0) return;  // a skip never moves the city backwards
    const double span = 3600.0 * hour;
    for (int i = 1; i <= LIM_Y; ++i) {
        for (int k = 1; k <= LIM_X; ++k) {
            CellData& c = *FIELD_DB.at(i, k);
            if (c.GROW_START_TIME() != 0) c.setGrowStartTime(c.GROW_START_TIME() - span * 1000);
        }
    }
    calcFieldSpec();
    const double credit = moneyCredit(ADD_MONEY_PERSEC, span);
    growJinkou_ = growHyouban_ = growIncome_ = 0;
    updateSpec(static_cast<int64_t>(span / 5));
    skipValue = std::min(credit, NUMBER_MAX);
    skipJinkou = std::min(growJinkou_, JINKOU_LIMIT);
    skipHyouban = std::min(growHyouban_, HYOUBAN_LIMIT);
    skipIncome = std::min(growIncome_, NUMBER_MAX);
    addCityClock(span * 1000);
    money(money() + credit);
    addTotalMoney(credit);
    setFestaUseTimeStamp(0);
}

void Savedata::simulateHouchi(int hour) {
    const double span = 3600.0 * std::max(hour, 0);
    sim_addMoney = moneyCredit(ADD_MONEY_PERSEC, span);
    const double count = std::floor(span / 5);
    sim_addJinkou = sim_addIncome = sim_addHyouban = 0;
    for (int i = 0; i <= LIM_Y; ++i) {
        for (int k = 0; k <= LIM_X; ++k) {
            CellData& c = *FIELD_DB.at(i, k);
            if (!isYieldLeader(c)) continue;
            const CellBonus& b = cachedBonus(c);
            const int cat = c.categoly();
            if (cat == Pro::CATEGOLY_HOUSE) {
                const double y =
                    pro_.calcObjectJinkouPerfomance(cat, c.pattern(), c.level(), 1, std::trunc(b.SP_JINKOU_BONUS));
                sim_addJinkou = addCapped(sim_addJinkou, y * count, JINKOU_LIMIT);
            } else if (cat == Pro::CATEGOLY_SHOP) {
                const double y =
                    pro_.calcObjectPerformance(cat, c.pattern(), c.level(), 1, std::trunc(b.SP_INCOME_BONUS));
                sim_addIncome = addCapped(sim_addIncome, y * count * MISSION_ZEISHU_BONUS, NUMBER_MAX);
            } else if (cat == Pro::CATEGOLY_OFFICIAL) {
                const double y = pro_.calcObjectPopular(cat, c.pattern(), c.level(), std::trunc(b.SP_HYOUBAN_BONUS));
                sim_addHyouban = addCapped(sim_addHyouban, y * count, HYOUBAN_LIMIT);
            }
        }
    }
}

void Savedata::toMaxHouchi() {
    toSkipHour(CITY_LV < 4 ? 1 : CITY_LV < 7 ? 2 : 3);
    myData_.set("testCount", getTESTCOUNT() + 1);
}

}  // namespace city
