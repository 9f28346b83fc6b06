// Hostile numbers in a save: every numeric key of the three stores the game state reads, set to huge,
// infinite and not-a-number values, is loaded, played, saved and loaded again. The sanitizer build stops
// on any undefined conversion; the checks below catch wrapped or negative results.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "rules/SavedataTestSupport.h"
#include "support/SavedataReaders.h"

using city::Savedata;
using rt::Value;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// A stored key: the store and the path below it ("buildCounts.1.1": member, then indices).
struct Key {
    char store;  // 'g' game, 'a' archive, 's' system
    const char* path;
};

constexpr Key kKeys[] = {
    {'g', "money"},
    {'g', "gem"},
    {'g', "airship1_lastTouchTime"},
    {'g', "airship2_lastTouchTime"},
    {'g', "cm_timestamp_gem"},
    {'g', "festa_usedTime"},
    {'g', "festa_skipUsedTime"},
    {'g', "experienceBaisokuMaxLv"},
    {'g', "tapCount"},
    {'g', "fesCount"},
    {'g', "keika_year_millsec"},
    {'g', "shichoHouseLv"},
    {'g', "lastTime"},
    {'g', "tapMissionLv"},
    {'g', "paramRecords.1"},
    {'g', "buildCounts.1.1"},
    {'g', "buildKaihouArray.1.2"},
    {'g', "airshipCount.1"},
    {'g', "airshipCount.2"},
    {'g', "fieldDataArray.2.2"},
    {'g', "fieldBuildLvArray.2.2"},
    {'g', "fieldKanseiArray.2.2"},
    {'g', "grow_start_time.2.2"},
    {'g', "pool_human.2.2"},
    {'g', "pool_income.2.4"},
    {'g', "pool_hyouban.3.3"},
    {'g', "write_time.2.2"},
    {'g', "gotMissionRewardArray.0"},
    {'g', "gotMissionRewardArray.10"},
    {'g', "missionClearsArray.1.0.0"},
    {'g', "missionClearsArray.1.0.1"},
    {'g', "missionClearsArray.1.0.2"},
    {'g', "cityLvKeikaYearArray.1"},
    {'g', "testCount"},
    {'g', "viewCmCount"},
    {'g', "tutorialFlg"},
    {'g', "lastLoginDay"},
    {'g', "loginDayCnt"},
    {'g', "recordMoney"},
    {'g', "recordJinkou"},
    {'g', "recordHyouban"},
    {'g', "recordIncomePerHuman"},
    {'a', "play_millsec"},
    {'a', "maxJinkou"},
    {'a', "totalMoney"},
    {'a', "maxMoney"},
    {'a', "maxZeishu"},
    {'a', "maxHyouka"},
    {'a', "play_videoCount"},
    {'a', "total_product"},
    {'a', "tapCount"},
    {'a', "objMaxLv.1.1"},
    {'s', "bgmNo"},
    {'s', "review"},
    {'s', "rev_yudoFlg"},
};

constexpr double kHostile[] = {1e300, -1e300, kInf, -kInf, kNaN, 2147483648.0};

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string p; std::getline(in, p, '.');) parts.push_back(p);
    return parts;
}

/// The slot of `path` in `root`, created (arrays for numeric segments) as needed.
Value& slot(Value& root, const std::string& path) {
    Value* v = &root;
    for (const std::string& part : split(path)) {
        if (std::isdigit(static_cast<unsigned char>(part[0]))) {
            if (!v->isArray()) *v = Value::array();
            v = &(*v)[static_cast<uint32_t>(std::stoul(part))];
        } else {
            v = &(*v)[part];
        }
    }
    return *v;
}

/// Paths of every non-finite number below `v` ("" for `v` itself).
void nonFinite(const Value& v, const std::string& at, std::vector<std::string>& out) {
    if (v.isNumber() && !std::isfinite(v.toNumber())) out.push_back(at);
    v.forEachElement([&](uint32_t i, const Value& e) { nonFinite(e, at + "." + std::to_string(i), out); });
    v.forEachMember([&](std::string_view k, const Value& e) {
        nonFinite(e, at.empty() ? std::string(k) : at + "." + std::string(k), out);
    });
}

class SavedataStoredNumbersTest : public rulestest::SavedataTest {
protected:
    /// A city that uses every part of the state: buildings of each kind, claimed missions, history.
    void putCity() {
        putEarningCity(40, 3);
        putCell(3, 3, 3, 1);
        putPool("pool_hyouban", 3, 3, 20);
        putCell(6, 6, 4, 2);
        putCityLv(5);
        game->data.set("money", 1000);
        game->data.set("tutorialFlg", 1);
        game->data.set("lastTime", clock_.wallMs() - 600000.0);
        slot(game->data, "missionClearsArray.1.0") = Value::array({2001, 3, 2});
        slot(game->data, "buildCounts.1.1") = 2;
        slot(game->data, "gotMissionRewardArray.0") = 1;
    }
    Value& storeOf(char s) { return s == 'g' ? game->data : s == 'a' ? archive->data : system->data; }
    Value& reopenedStoreOf(char s) {
        if (s == 'g') game = game->reopened();
        if (s == 'a') archive = archive->reopened();
        if (s == 's') system = system->reopened();
        return storeOf(s);
    }

    /// Loads, plays and saves the city: every reader and writer of the stored numbers runs once.
    void play(Savedata& sd) {
        for (int i = 0; i < 620; ++i) {  // yields, refreshes and the auto-save
            advance(50, 50);
            sd.play_loop();
        }
        sd.calcMissionCheck();
        sd.checkLoginBonus();
        sd.willReviewYudo();
        for (int lv = 0; lv <= 20; ++lv) sd.getHistory(lv);
        sd.addHistoryMission(0, 1);
        sd.simulateHouchi(3);
        sd.toSkipHour(1);
        sd.toMaxHouchi();
        sd.tapCount(sd.tapCount() + 1);
        sd.fesCount(sd.fesCount() + 1);
        sd.setCmViewCount(sd.getCmViewCount() + 1);
        sd.setAirshipTapCount(1, sd.getAirshipTapCount(1) + 1);
        sd.setArchiveTapCount();
        sd._chudan();
        advance(2 * 3600 * 1000, 60000);
        sd._active();
        sd._save("test");
    }

    /// The city with `hostile` at `key`: loaded, played, saved, loaded and played again.
    void loadPlayAndReload(const Key& key, const Value& hostile) {
        SCOPED_TRACE(std::string(key.path) + " = " + hostile.toString());
        game = std::make_unique<rulestest::MemoryStore>();
        archive = std::make_unique<rulestest::MemoryStore>();
        system = std::make_unique<rulestest::MemoryStore>();
        putCity();
        slot(storeOf(key.store), key.path) = hostile;

        auto sd = make();
        play(*sd);
        expectInRange(*sd);
        if (std::string(key.path) != "money") {
            EXPECT_GE(sd->money(), 1000) << "another key's value never costs money";
        }
        // What the state wrote is finite; the hostile value itself may stay as it was read.
        for (char s : {'g', 'a', 's'}) {
            std::vector<std::string> bad;
            nonFinite(storeOf(s), "", bad);
            for (const std::string& at : bad)
                EXPECT_TRUE(s == key.store && at == key.path) << s << ": " << at << " was written non-finite";
        }

        // The saved state loads and plays again.
        for (char s : {'g', 'a', 's'}) reopenedStoreOf(s);
        auto again = make();
        play(*again);
        expectInRange(*again);
    }

    /// What every reader answers stays within the state's own ranges.
    void expectInRange(const Savedata& sd) {
        EXPECT_GE(sd.money(), 0);
        EXPECT_LE(sd.money(), Savedata::NUMBER_MAX);
        EXPECT_GE(sd.gem(), 0);
        EXPECT_LE(sd.gem(), Savedata::GEM_MAX);
        for (double n : testsupport::savedAmounts(sd)) {
            EXPECT_TRUE(std::isfinite(n));
            EXPECT_GE(n, 0);
        }
        for (int n : testsupport::savedCounts(sd)) EXPECT_GE(n, 0);
        EXPECT_GE(sd.getTapMissionLv(), 1);
        EXPECT_GE(sd.getPlayTimeSec(), 0);
        EXPECT_GE(sd.getBgmNo(), 1);
        EXPECT_LE(sd.getBgmNo(), 8);
        for (const auto& h : sd.getHistory(sd.CITY_LV)) EXPECT_GE(h.getYear(), 2000);
    }
};

TEST_F(SavedataStoredNumbersTest, EveryStoredNumberIsReadClampedAndSavedFinite) {
    for (const Key& key : kKeys)
        for (double hostile : kHostile) ASSERT_NO_FATAL_FAILURE(loadPlayAndReload(key, hostile));
}

TEST_F(SavedataStoredNumbersTest, ADateOutsideAnyRealDateInAStoredArrayIsReadAsNoNumber) {
    // A one-element array reads as its element, and a date as its time: one far outside any real
    // date is an invalid date, whatever reads it.
    for (const Key& key : kKeys)
        for (double ms : {8.64e15, -8.64e15, 1e82, -1e82, 1e300, -1e300, kNaN})
            ASSERT_NO_FATAL_FAILURE(loadPlayAndReload(key, Value::array({Value::date(ms)})));
}

}  // namespace
