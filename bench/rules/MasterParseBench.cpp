// Measures reading and parsing the 29 master files into the rules object's tables.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "app/Utility.h"
#include "rules/Pro.h"
#include "rules/TextManager.h"
#include "runtime/MainThread.h"

namespace {

// Both objects are built anew in each pass, so their construction and destruction are timed along
// with the reading and parsing.
void BM_LoadAndParseMasterFiles(benchmark::State& state) {
    for (auto _ : state) {
        city::TextManager tm;
        for (const char* f : city::TextManager::MASTER_FILES) tm.addFile(f);
        // Must come after the last addFile and before onCompleteLoader, which takes its texts from
        // tm.
        rt::pumpMain();
        city::Pro pro;
        pro.onCompleteLoader(tm);
        // Using one parsed field keeps the optimiser from dropping the work as unused.
        benchmark::DoNotOptimize(pro.capitalRankMasta.MAX_CITY_LV);
    }
}
BENCHMARK(BM_LoadAndParseMasterFiles)->Unit(benchmark::kMillisecond);

void BM_ParseLargestText(benchmark::State& state) {
    // Read once, before the timed loop, so disk access stays out of the figure.
    std::ifstream in(std::string(POLKAMORE_DATA_DIR) + "/textfile/2shogyoGrow.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    for (auto _ : state) benchmark::DoNotOptimize(city::Utility::getStringToArrayArray(text, "\t"));
}
BENCHMARK(BM_ParseLargestText)->Unit(benchmark::kMicrosecond);

}  // namespace
