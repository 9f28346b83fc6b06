// Measures the game state's economy on a full city: the tick, one offline credit and one save.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "rules/TextManager.h"
#include "runtime/Amf3.h"
#include "runtime/Clock.h"
#include "runtime/MainThread.h"
#include "storage/BaseSharedObject.h"

namespace {

/// A store whose flush encodes the data as the file store does, without touching the disk.
class EncodingStore : public city::BaseSharedObject {
public:
    EncodingStore() { data = rt::Value::object(); }
    bool flush() override { return rt::Amf3::encode(data).ok(); }
};

/// The shipped rules, three stores and a 17 x 17 field of 1 x 1 buildings (houses, shops, public
/// buildings and a few specials) around the mayor's house, at city level 7 (three-hour offline cap).
struct FullCity {
    FullCity() : scoped(clock) {
        city::TextManager tm(std::string(POLKAMORE_DATA_DIR) + "/textfile");
        for (const char* f : city::TextManager::MASTER_FILES) tm.addFile(f);
        rt::pumpMain();
        pro.onCompleteLoader(tm);
        rt::Value& g = game.data;
        const char* keys[] = {"fieldDataArray", "fieldBuildLvArray", "pool_human", "pool_income", "pool_hyouban"};
        for (const char* k : keys) g[k] = rt::Value::array();
        int n = 0;
        for (int i = 1; i <= 17; ++i) {
            g["fieldDataArray"][i] = rt::Value::array();
            g["fieldBuildLvArray"][i] = rt::Value::array();
            for (const char* k : {"pool_human", "pool_income", "pool_hyouban"}) g[k][i] = rt::Value::array();
            for (int k = 1; k <= 17; ++k) {
                const int cat = n % 17 == 0 ? 4 : 1 + n % 3;
                const int pat = 1 + (n / 3) % 4;
                g["fieldDataArray"][i][k] = city::Pro::createCellData(cat, pat);
                g["fieldBuildLvArray"][i][k] = 1 + n % 20;
                g["pool_human"][i][k] = 1000.0;
                g["pool_income"][i][k] = 10.0;
                g["pool_hyouban"][i][k] = 100.0;
                ++n;
            }
        }
        g["gotMissionRewardArray"] = rt::Value::array();
        g["gotMissionRewardArray"][10] = 6;
        city::Savedata::Env env;
        env.game_so = &game;
        env.archive_so = &archive;
        env.system_so = &system;
        env.pro = &pro;
        sd = std::make_unique<city::Savedata>(env);
    }
    rt::FakeClock clock;
    rt::ScopedClock scoped;
    city::Pro pro;
    EncodingStore game, archive, system;
    std::unique_ptr<city::Savedata> sd;
};

void BM_EconomyTicks600(benchmark::State& state) {
    FullCity c;
    for (auto _ : state) {
        for (int t = 0; t < 600; ++t) {
            c.clock.advance(50);
            benchmark::DoNotOptimize(c.sd->play_loop());
            if (c.sd->loop_cnt >= 590) c.sd->loop_cnt -= 590;  // keeps the refresh phase, never saves
        }
    }
    // Seconds per tick.
    state.counters["per_tick"] = benchmark::Counter(600.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EconomyTicks600)->Unit(benchmark::kMicrosecond);

void BM_OfflineCredit3h(benchmark::State& state) {
    FullCity c;
    for (auto _ : state) {
        state.PauseTiming();
        c.sd->_chudan();
        c.clock.advance(3 * 3600 * 1000LL);
        state.ResumeTiming();
        c.sd->_active();
    }
    benchmark::DoNotOptimize(c.sd->houchiValue);
}
BENCHMARK(BM_OfflineCredit3h)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
    FullCity c;
    for (auto _ : state) c.sd->_save("bench");
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

}  // namespace
