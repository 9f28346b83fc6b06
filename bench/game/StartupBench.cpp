// Start-up to the first frame: the art library read from data/clips, the application object built
// (stores, managers, the title scene requested) and the first frame run and drawn, as a fresh process
// does it. The stores exist from an earlier run, as on every launch but the first.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <memory>

#include "app/Main.h"
#include "game/CityRun.h"
#include "runtime/ClipLibrary.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/FrameLoop.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
    const std::string dir = benchsupport::makeTempDir();
    rt::FakeClock clock;
    rt::ScopedClock scoped(clock);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rt::Stage::kWidth, rt::Stage::kHeight);
    for (auto _ : state) {
        state.PauseTiming();
        benchsupport::resetRun();
        rt::Files::setStorageDir(std::filesystem::path(dir) / "storage");
        rt::ClipLibrary::setCurrent(nullptr);  // read again, as a new process does
        auto stage = std::make_shared<rt::Stage>();
        rt::FrameLoop loop(*stage);
        loop.onRender = [&] { rt::Renderer::renderStage(*stage, surface); };
        state.ResumeTiming();
        auto app = city::Main::create(*stage);
        while (!loop.step()) clock.advance(1);
        cairo_surface_flush(surface);
        state.PauseTiming();
        stage->removeChild(app.get());
        app.reset();
        state.ResumeTiming();
    }
    benchsupport::resetRun();
    rt::Files::setStorageDir({});
    cairo_surface_destroy(surface);
    benchsupport::removeDir(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
