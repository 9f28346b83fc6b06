// Frames of the real game scene (field, interface, clouds) reached through the game's own start-up,
// with a city of 280 one-cell buildings on the full 17 x 17 field (every cell but the mayor's house)
// or an empty full-size field, drawn headless into a 640 x 960 surface. The city is kept in plain
// view: its player answered everything (see CityRun), every run first checks that its pixels change
// from frame to frame, and every measured frame checks that nothing covers the field (a covered
// field fails the benchmark). Each benchmark counts the share of the window a frame repainted (its
// damage, overlaps counted as often as they are painted) and the share of its pixels that changed,
// so a figure of a covered or a still field shows at once.
// "Unchanged" frames change nothing on screen after the first; "panned" frames move the field by one
// pixel each; "zoomed" frames show the field at a new scale each; "whole" frames are the same frames
// drawn in full, what a changed frame is compared to.
// Release figures: build/release/polkamore_bench --benchmark_filter='BM_(Scene|Window)Frame'
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/CityRun.h"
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

/// The window's pixels as the last frame left them.
std::vector<uint32_t> pixelsOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y) std::memcpy(&px[size_t(y) * w], d + size_t(y) * stride, size_t(w) * 4);
    return px;
}

/// Runs the benchmark's iterations, each `step` (timed) then a look at what the player sees (not
/// timed): the benchmark fails as soon as anything covers the field; counts "repainted_%", the share
/// of the window the frame repainted, "scrolled_%", the share within which it moved the last pixels
/// instead (a pan), and "changed_%", the share of its pixels that changed.
template <class Step>
void measure(benchmark::State& state, benchsupport::CityRun& run, Step step) {
    std::vector<uint32_t> before = pixelsOf(run.surface());
    double painted = 0, scrolled = 0, changed = 0;
    for (auto _ : state) {
        step();
        benchmark::ClobberMemory();
        state.PauseTiming();
        const std::string fault = run.coverFault();
        if (!fault.empty()) {
            state.ResumeTiming();
            state.SkipWithError(("measured frame covered: " + fault).c_str());
            break;
        }
        painted += double(run.drawn().repaintedPixels);
        scrolled += run.drawn().scrolled.width * run.drawn().scrolled.height;
        std::vector<uint32_t> after = pixelsOf(run.surface());
        for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
        before.swap(after);
        state.ResumeTiming();
    }
    const double window = double(before.size()) * double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["repainted_%"] = 100 * painted / window;
    state.counters["changed_%"] = 100 * changed / window;
    state.counters["scrolled_%"] = 100 * scrolled / window;
}

void BM_SceneFrame_City(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
    measure(state, run, [&] { run.frame(); });
}
BENCHMARK(BM_SceneFrame_City)->ArgName("zoom%")->Arg(60)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The same frames, each changed one drawn whole: the cost a changed frame is measured against.
void BM_SceneFrame_CityWhole(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
    rt::Renderer::setDrawDamage(false);
    measure(state, run, [&] { run.frame(); });
    rt::Renderer::setDrawDamage(true);
}
BENCHMARK(BM_SceneFrame_CityWhole)->ArgName("zoom%")->Arg(60)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The frame of the full city on a phone's screen (iOS at 1242 x 2688 and 1536 x 2048).
void BM_SceneFrame_CityOnPhone(benchmark::State& state) {
    const benchsupport::Screen screens[] = {{rt::DeviceProfile::Kind::Ios, 1242, 2688},
                                            {rt::DeviceProfile::Kind::Ios, 1536, 2048}};
    benchsupport::CityRun run(kFullCity, state.range(1) / 100.0, nullptr, screens[state.range(0)]);
    if (!inPlainView(state, run)) return;
    measure(state, run, [&] { run.frame(); });
}
BENCHMARK(BM_SceneFrame_CityOnPhone)
    ->ArgNames({"screen", "zoom%"})
    ->ArgsProduct({{0, 1}, {100, 300}})
    ->Unit(benchmark::kMillisecond);

void BM_SceneFrame_EmptyField(benchmark::State& state) {
    benchsupport::CityRun run(0, zoomOf(state));
    if (!inPlainView(state, run, 0)) return;  // nothing moves on an empty field
    measure(state, run, [&] { run.frame(); });
}
BENCHMARK(BM_SceneFrame_EmptyField)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city while the camera pans: every frame moves the field by one pixel; its last pixels are moved
// and what the move cannot give (the strip it uncovers, what lies over it, what changed) repainted.
void BM_SceneFrame_CityPanned(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
    int step = 0;
    measure(state, run, [&] {
        run.pan((step++ & 1) ? -1 : 1, 0);
        run.frame();
    });
}
BENCHMARK(BM_SceneFrame_CityPanned)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city while a pinch runs: every frame shows the field at a new scale, sweeping between the
// closest and the farthest zoom (0.6 to 3) and never the same scale twice.
void BM_SceneFrame_CityZoomed(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
    double phase = 0;
    measure(state, run, [&] {
        phase = std::fmod(phase + 0.0412310563, 2.0);  // an irrational step: no phase comes back
        const double t = phase < 1 ? phase : 2 - phase;
        run.setZoom(0.6 * std::pow(5.0, t));
        run.frame();
    });
}
BENCHMARK(BM_SceneFrame_CityZoomed)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city on frames where nothing changes: the scene is put on hold, so the frame loop runs and
// draws, but nothing in the display tree moves.
void BM_SceneFrame_CityUnchanged(benchmark::State& state) {
    benchsupport::CityRun run(kFullCity, zoomOf(state));
    if (!inPlainView(state, run)) return;
    run.game()->_taiki();
    run.frames(2);
    measure(state, run, [&] { run.frame(); });
}
BENCHMARK(BM_SceneFrame_CityUnchanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The same frames drawn into the window back-end and presented (SDL_VIDEODRIVER dummy or an X server).
void BM_WindowFrame_CityChanged(benchmark::State& state) {
    rt::WindowBackend window;
    benchsupport::CityRun run(kFullCity, zoomOf(state), &window);
    if (!inPlainView(state, run)) return;
    int step = 0;
    measure(state, run, [&] {
        run.pan((step++ & 1) ? -1 : 1, 0);
        run.frame();
    });
}
BENCHMARK(BM_WindowFrame_CityChanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

// The city in plain view (its flags and counters moving) drawn into the window and presented.
void BM_WindowFrame_City(benchmark::State& state) {
    rt::WindowBackend window;
    benchsupport::CityRun run(kFullCity, zoomOf(state), &window);
    if (!inPlainView(state, run)) return;
    measure(state, run, [&] { run.frame(); });
}
BENCHMARK(BM_WindowFrame_City)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

void BM_WindowFrame_CityUnchanged(benchmark::State& state) {
    rt::WindowBackend window;
    benchsupport::CityRun run(kFullCity, zoomOf(state), &window);
    if (!inPlainView(state, run)) return;
    run.game()->_taiki();
    run.frames(2);
    measure(state, run, [&] { run.frame(); });
}
BENCHMARK(BM_WindowFrame_CityUnchanged)->ArgName("zoom%")->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
