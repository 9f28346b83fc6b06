// Frames of the real game scene (field, interface, clouds) reached through the game's own start-up,
// with a city of 280 one-cell buildings on the full 17 x 17 field (every cell but the mayor's house)
// or an empty full-size field, drawn headless into a 640 x 960 surface. "Still" frames change
// nothing on screen after the first; "panned" frames move the field by one pixel each.
#include <benchmark/benchmark.h>

#include "game/CityRun.h"
#include "runtime/WindowBackend.h"
#include "scene/GameScene.h"

namespace {

constexpr int kFullCity = 280;

double zoomOf(const benchmark::State& state) {
    return state.range(0) / 100.0;
}

void BM_SceneFrame_City(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!run.ok()) state.SkipWithError("the game scene was not reached");
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneFrame_City)->ArgName("zoom%")->Arg(60)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SceneFrame_EmptyField(benchmark::State& state) {
    benchsupport::CityRun run(0, zoomOf(state));
    if (!run.ok()) state.SkipWithError("the game scene was not reached");
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneFrame_EmptyField)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city while the camera pans: every frame moves the field, so nothing drawn can be reused as it stood.
void BM_SceneFrame_CityPanned(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!run.ok()) state.SkipWithError("the game scene was not reached");
    int step = 0;
    for (auto _ : state) {
        run.pan((step++ & 1) ? -1 : 1, 0);
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneFrame_CityPanned)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city on frames where nothing changes: the scene is put on hold, so the frame loop runs and
// draws, but nothing in the display tree moves.
void BM_SceneFrame_CityUnchanged(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!run.ok()) state.SkipWithError("the game scene was not reached");
    run.game()->_taiki();
    run.frames(2);
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneFrame_CityUnchanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The same frames drawn into the window back-end and presented (SDL_VIDEODRIVER dummy or an X server).
void BM_WindowFrame_CityChanged(benchmark::State& state) {
    rt::WindowBackend window;
    benchsupport::CityRun run(kFullCity, zoomOf(state), &window);
    if (!run.ok()) state.SkipWithError("no window or the game scene was not reached");
    int step = 0;
    for (auto _ : state) {
        run.pan((step++ & 1) ? -1 : 1, 0);
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrame_CityChanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

void BM_WindowFrame_CityUnchanged(benchmark::State& state) {
    rt::WindowBackend window;
    benchsupport::CityRun run(kFullCity, zoomOf(state), &window);
    if (!run.ok()) state.SkipWithError("no window or the game scene was not reached");
    run.game()->_taiki();
    run.frames(2);
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrame_CityUnchanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
