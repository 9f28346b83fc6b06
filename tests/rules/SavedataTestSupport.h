#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/Pro.h"
#include "rules/RulesTestSupport.h"
#include "rules/Savedata.h"
#include "runtime/Amf3.h"
#include "storage/BaseSharedObject.h"
#include "support/FakeClockFixture.h"

namespace rulestest {

/// A store whose flush encodes `data` as one AMF3 object, as the file store writes it; `reopened()`
/// gives a new store holding what the last flush wrote.
class MemoryStore : public city::BaseSharedObject {
public:
    MemoryStore() { data = rt::Value::object(); }
    bool flush() override {
        ++flushes;
        if (refuse) return false;
        bytes = rt::Amf3::encode(data).bytes;
        return true;
    }
    /// A store read back from the last flushed bytes (empty when nothing was flushed).
    std::unique_ptr<MemoryStore> reopened() const {
        auto s = std::make_unique<MemoryStore>();
        if (!bytes.empty()) s->data = rt::Amf3::decode(bytes).value;
        return s;
    }
    int flushes = 0;
    bool refuse = false;  ///< flushes answer false and write nothing (a full disk)
    std::vector<uint8_t> bytes;
};

/// The ad facade as the game state sees it, answering videos with a scripted result.
class FakeAds : public city::Savedata::Ads {
public:
    void setHouchiOn(bool on) override { houchiOn = on; }
    void setChudanFukkiOn(bool on) override { chudanFukkiOn = on; }
    bool sinsaCheck() override { return !sinsaMode; }
    void playRewardedAd(const std::string& name, std::function<void(const std::string&)> done) override {
        lastPlacement = name;
        if (answerAtOnce)
            done(result);
        else
            pending = std::move(done);
    }
    bool houchiOn = false;
    bool chudanFukkiOn = false;
    bool sinsaMode = false;
    bool answerAtOnce = true;
    std::string result = "finished";
    std::string lastPlacement;
    std::function<void(const std::string&)> pending;
};

/// Fake clock, three memory stores, the shipped rules and a factory for the game state.
class SavedataTest : public testsupport::FakeClockTest {
protected:
    SavedataTest() : pro(loadPro(std::string(POLKAMORE_DATA_DIR) + "/textfile")) {}

    /// The game state over the current stores.
    std::unique_ptr<city::Savedata> make(double bairitsu = 1) {
        city::Savedata::Env env;
        env.game_so = game.get();
        env.archive_so = archive.get();
        env.system_so = system.get();
        env.pro = pro.get();
        env.ads = &ads;
        env.TEST_BAIRITSU = bairitsu;
        return std::make_unique<city::Savedata>(env);
    }
    /// Puts a building code and level into the stored grid (before the game state is built).
    void putCell(int row, int col, int categoly, int pattern, int level = 1) {
        cell("fieldDataArray", row, col) = city::Pro::createCellData(categoly, pattern);
        cell("fieldBuildLvArray", row, col) = level;
    }
    /// Stores a pool value of a cell.
    void putPool(const char* key, int row, int col, double v) { cell(key, row, col) = v; }
    /// Stores the claimed level of the population mission so that the city level is `cityLv`.
    void putCityLv(int cityLv) { array(game->data["gotMissionRewardArray"])[10] = cityLv - 1; }
    /// `v`, made an array when it is not one.
    static rt::Value& array(rt::Value& v) {
        if (!v.isArray()) v = rt::Value::array();
        return v;
    }
    /// The stored cell of a grid key, the grid and its row created as needed.
    rt::Value& cell(const char* key, int row, int col) { return array(array(game->data[key])[row])[col]; }
    /// A house (residents `people`) and a shop (tax `tax`): income per second people x tax.
    void putEarningCity(double people, double tax) {
        putCell(2, 2, 1, 1);
        putPool("pool_human", 2, 2, people);
        putCell(2, 4, 2, 1);
        putPool("pool_income", 2, 4, tax);
    }

    std::unique_ptr<city::Pro> pro;
    std::unique_ptr<MemoryStore> game = std::make_unique<MemoryStore>();
    std::unique_ptr<MemoryStore> archive = std::make_unique<MemoryStore>();
    std::unique_ptr<MemoryStore> system = std::make_unique<MemoryStore>();
    FakeAds ads;
};

}  // namespace rulestest
