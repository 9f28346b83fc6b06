// AMF3 encoding and decoding of a full game state: eight 18 x 18 grids and a hundred scalar keys.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/Amf3.h"
#include "runtime/Value.h"

namespace {

// Times the AMF3 codec and a plain copy on one synthetic record that gameState() builds from fixed
// formulas, so each run handles the same data. The record is made ahead of each timed loop, which
// keeps its construction out of the figures. The decoding benchmark takes its input from the
// encoder, so it depends on encode() working. Both codec benchmarks report the encoded length as a
// counter.
rt::Value gameState() {
    rt::Value data = rt::Value::object();
    for (int i = 0; i < 100; ++i) {
        const std::string key = "key" + std::to_string(i) + "_value";
        switch (i % 4) {
            case 0:
                data[key] = i * 1000;
                break;  // counters
            case 1:
                data[key] = 1767225600000.0 + i * 1234.5;
                break;  // time stamps
            case 2:
                // Here i % 8 is either 2 or 6, so the flags alternate: true for i = 2, false for
                // 6, true for 10.
                data[key] = i % 8 == 2;
                break;  // flags
            default:
                data[key] = "text" + std::to_string(i);
                break;
        }
    }
    const char* grids[] = {"fieldDataArray", "fieldBuildLvArray", "fieldKanseiArray", "grow_start_time",
                           "pool_income",    "pool_human",        "pool_hyouban",     "write_time"};
    for (int g = 0; g < 8; ++g) {
        rt::Value grid = rt::Value::array();
        for (int r = 0; r < 18; ++r) {
            rt::Value row = rt::Value::array();
            for (int c = 0; c < 18; ++c) {
                // Both arms of each conditional share a type, so a blank cell is an int 0 in the
                // first two grids and a double 0.0 in the rest. For r = 1, c = 3 the integer rule
                // gives 21 % 7 == 0, hence 10103.
                if (g < 2)
                    row.push((r * 18 + c) % 7 == 0 ? 10100 + c : 0);  // cell codes and levels: integers
                else
                    row.push((r + c) % 3 == 0 ? 1767225600000.0 + r * 1000.25 + c : 0.0);  // reals and stamps
            }
            grid.push(std::move(row));
        }
        data[grids[g]] = std::move(grid);
    }
    return data;
}

void BM_Amf3EncodeGameState(benchmark::State& state) {
    const rt::Value data = gameState();
    size_t bytes = 0;
    for (auto _ : state) {
        auto e = rt::Amf3::encode(data);
        bytes = e.bytes.size();
        benchmark::DoNotOptimize(e);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Amf3EncodeGameState)->Unit(benchmark::kMicrosecond);

void BM_Amf3DecodeGameState(benchmark::State& state) {
    const auto encoded = rt::Amf3::encode(gameState());
    for (auto _ : state) {
        auto d = rt::Amf3::decode(encoded.bytes);
        if (!d.ok()) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(d);
    }
    state.counters["bytes"] = static_cast<double>(encoded.bytes.size());
}
BENCHMARK(BM_Amf3DecodeGameState)->Unit(benchmark::kMicrosecond);

// A deep copy, as the stores make when they take a copy of a record.
void BM_ValueCopyGameState(benchmark::State& state) {
    const rt::Value data = gameState();
    for (auto _ : state) {
        // Declared inside the loop, so an iteration's time covers destroying the copy as well as
        // making it.
        rt::Value copy = data;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_ValueCopyGameState)->Unit(benchmark::kMicrosecond);

}  // namespace
