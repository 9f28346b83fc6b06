// One field step of a full 17 x 17 city: every cell's building sprite and effect player ticked once.
// Pictures are cached beforehand, so a step only swaps which picture each display shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "field/BitmapDataMaster.h"
#include "field/ClassGetter.h"
#include "field/FieldObject.h"
#include "field/PreRenderMC.h"

namespace {

void BM_FieldStep(benchmark::State& state) {
    city::BitmapDataMaster cache(nullptr);
    city::ClassGetter getter;
    std::vector<std::shared_ptr<city::FieldObject>> sprites;
    std::vector<std::shared_ptr<city::PreRenderMC>> effects;
    auto seq = std::make_shared<city::FrameSequence>(13);
    for (int i = 1; i <= 12; ++i) (*seq)[i] = std::make_shared<rt::BitmapData>(8, 8, true, 0);
    for (int i = 0; i < 17 * 17; ++i) {
        auto fo = getter.getFieldObjectClass(1 + i % 4, 1 + i % 12)();
        fo->cache = &cache;
        fo->_init();
        fo->_start();
        sprites.push_back(fo);
        auto fx = std::make_shared<city::PreRenderMC>();
        fx->setBitmapData(seq);
        fx->stopOnComplete = false;
        fx->_start();
        effects.push_back(fx);
    }
    for (auto _ : state) {
        for (auto& s : sprites) s->play_loop();
        for (auto& e : effects) e->play_loop();
    }
    state.SetItemsProcessed(state.iterations() * 17 * 17);
}
BENCHMARK(BM_FieldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
