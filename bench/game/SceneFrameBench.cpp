// Frames of the real game scene (field, interface, clouds) reached through the game's own start-up,
// with a city of 280 one-cell buildings on the full 17 x 17 field (every cell but the mayor's house)
// or an empty full-size field, drawn headless into a 640 x 960 surface. Every run first checks that
// the city is in plain view (no tutorial or pop-up over it, its pixels changing from frame to frame).
// "Unchanged" frames change nothing on screen after the first; "panned" frames move the field by one
// pixel each; "whole" frames are the same frames drawn in full, what a changed frame is compared to.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "game/CityRun.h"
#include "runtime/BitmapCache.h"
#include "runtime/BitmapData.h"
#include "runtime/Renderer.h"
#include "runtime/WindowBackend.h"
#include "scene/GameScene.h"

namespace {

constexpr int kFullCity = 280;

double zoomOf(const benchmark::State& state) {
    return state.range(0) / 100.0;
}

/// False (and the benchmark skipped) unless the run shows the city in plain view.
bool inPlainView(benchmark::State& state, benchsupport::CityRun& run, int frames = 20) {
    const std::string fault = run.plainViewFault(frames);
    if (fault.empty()) return true;
    state.SkipWithError(fault.c_str());
    return false;
}

// Also counts the share of the window each frame repaints (its damage), on average.
void BM_SceneFrame_City(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
    double painted = 0;
    for (auto _ : state) {
        run.frame();
        for (const rt::Rectangle& r : run.drawn().damage) painted += r.width * r.height;
        benchmark::ClobberMemory();
    }
    const double window = double(run.stage().fullScreenWidth()) * run.stage().fullScreenHeight();
    state.counters["damage_%"] = 100 * painted / (window * double(state.iterations()));
}
BENCHMARK(BM_SceneFrame_City)->ArgName("zoom%")->Arg(60)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The same frames, each changed one drawn whole: the cost a changed frame is measured against.
void BM_SceneFrame_CityWhole(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
    rt::Renderer::setDrawDamage(false);
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
    rt::Renderer::setDrawDamage(true);
}
BENCHMARK(BM_SceneFrame_CityWhole)->ArgName("zoom%")->Arg(60)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SceneFrame_EmptyField(benchmark::State& state) {
    benchsupport::CityRun run(0, zoomOf(state));
    if (!inPlainView(state, run, 0)) return;  // nothing moves on an empty field
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneFrame_EmptyField)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city while the camera pans: every frame moves the field, so nothing drawn can be reused as it stood.
void BM_SceneFrame_CityPanned(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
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
    if (!inPlainView(state, run)) return;
    run.game()->_taiki();
    run.frames(2);
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SceneFrame_CityUnchanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city held at one zoom for a minute of frames (1200): the process's peak memory and what the
// cached pictures hold at the end. Run one zoom per process (--benchmark_filter), as the peak is the
// process's own.
void BM_SceneMemory_CityHeld(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
    for (auto _ : state) run.frames(1200);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
    state.counters["pictures_MB"] = double(rt::BitmapCache::totalBytes()) / (1 << 20);
    state.counters["copies_MB"] = double(rt::BitmapData::scaledBytes()) / (1 << 20);
}
BENCHMARK(BM_SceneMemory_CityHeld)
    ->ArgName("zoom%")
    ->Arg(60)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same frames drawn into the window back-end and presented (SDL_VIDEODRIVER dummy or an X server).
void BM_WindowFrame_CityChanged(benchmark::State& state) {
    rt::WindowBackend window;
    benchsupport::CityRun run(kFullCity, zoomOf(state), &window);
    if (!inPlainView(state, run)) return;
    int step = 0;
    for (auto _ : state) {
        run.pan((step++ & 1) ? -1 : 1, 0);
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrame_CityChanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city in plain view (its flags and counters moving) drawn into the window and presented.
void BM_WindowFrame_City(benchmark::State& state) {
    rt::WindowBackend window;
    benchsupport::CityRun run(kFullCity, zoomOf(state), &window);
    if (!inPlainView(state, run)) return;
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrame_City)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

void BM_WindowFrame_CityUnchanged(benchmark::State& state) {
    rt::WindowBackend window;
    benchsupport::CityRun run(kFullCity, zoomOf(state), &window);
    if (!inPlainView(state, run)) return;
    run.game()->_taiki();
    run.frames(2);
    for (auto _ : state) {
        run.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowFrame_CityUnchanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
