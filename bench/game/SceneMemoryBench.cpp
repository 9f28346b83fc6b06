// Peak memory of the program showing the full city (280 buildings, kept in plain view as in
// SceneFrameBench) on three screens: the desktop's 640 x 960 window and an iOS device at 1242 x 2688
// and at 1536 x 2048; in four cases: held at the opening zoom (100 %) for 300 frames, held at 300 %
// for 1,200 frames, after 40 zoom steps (each a new scale between 60 % and 300 %, held five frames),
// and zoomed to 300 % and panned over the whole field. Each case runs in a process of its own (this
// program started again for that one case), so "peak_MB" is the peak resident memory of that
// process alone; "pictures_MB" and "copies_MB" are what the cached pictures and their scaled copies
// hold at its end.
// Release figures: build/release/polkamore_bench --benchmark_filter=BM_SceneMemory
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "field/CityField.h"
#include "game/CityRun.h"
#include "runtime/BitmapCache.h"
#include "runtime/BitmapData.h"
#include "scene/GameScene.h"

extern char** environ;

namespace {

using benchsupport::CityRun;
using benchsupport::Screen;
using Kind = rt::DeviceProfile::Kind;

constexpr int kFullCity = 280;
const Screen kScreens[] = {{Kind::Desktop, 640, 960}, {Kind::Ios, 1242, 2688}, {Kind::Ios, 1536, 2048}};
enum Case { kOpening, kHeld300, kZoomSteps40, kPanned300, kCases };
const char* const kCaseNames[] = {"opening", "held300", "zoomSteps40", "panned300"};
// Set in the process started for one case: "SCREEN CASE RESULT-FILE".
constexpr const char* kCaseEnv = "POLKAMORE_BENCH_MEMORY_CASE";

/// Runs `frames` frames, looking every 20 for anything covering the field; answers what did.
std::string framesInPlainView(CityRun& run, int frames) {
    for (int i = 0; i < frames; ++i) {
        run.frame();
        if (i % 20 == 0)
            if (std::string fault = run.coverFault(); !fault.empty()) return fault;
    }
    return run.coverFault();
}

/// Moves the field over the whole of it at 300 %: rows a screen apart, each swept across in steps of
/// 40 stage units a frame, the way a player drags.
std::string panOverTheField(CityRun& run) {
    rt::DisplayObject& field = *run.game()->myField;
    const rt::Rectangle seen(0, 0, rt::Stage::kWidth, rt::Stage::kHeight);  // between the bars of other shapes
    const rt::Rectangle b = field.getBounds(&run.stage());
    // Field positions that put its left (top) edge on the screen's left (top) edge, and its right
    // (bottom) edge on the screen's right (bottom) edge.
    const double x0 = field.x() + seen.x - b.x, x1 = field.x() + seen.right() - b.right();
    const double y0 = field.y() + seen.y - b.y, y1 = field.y() + seen.bottom() - b.bottom();
    constexpr double kStep = 40;
    const int rows = std::max(1, static_cast<int>(std::ceil((y0 - y1) / (seen.height * 0.9))));
    for (int row = 0; row <= rows; ++row) {
        const double y = y0 + (y1 - y0) * row / rows;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(x0 - x1) / kStep)));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            const double x = (row % 2 == 0) ? x0 + (x1 - x0) * t : x1 + (x0 - x1) * t;
            run.pan(x - field.x(), y - field.y());
            if (std::string fault = framesInPlainView(run, 1); !fault.empty()) return fault;
        }
    }
    return framesInPlainView(run, 40);
}

/// Plays one case on `run`; answers why it did not show the city in plain view (empty when it did).
std::string play(CityRun& run, int which) {
    if (std::string fault = run.plainViewFault(20); !fault.empty()) return fault;
    switch (which) {
        case kOpening:
            return framesInPlainView(run, 300);
        case kHeld300:
            return framesInPlainView(run, 1200);
        case kZoomSteps40:
            // Up from 60 % to 300 % in 20 steps, then down through the scales between them.
            for (int k = 1; k <= 40; ++k) {
                const double t = k <= 20 ? k / 20.0 : (40 - k + 0.5) / 20.0;
                run.setZoom(0.6 * std::pow(5.0, t));
                if (std::string fault = framesInPlainView(run, 5); !fault.empty()) return fault;
            }
            return framesInPlainView(run, 100);
        case kPanned300:
            return panOverTheField(run);
    }
    return "no such case";
}

// The benchmark of the process started for one case: runs it and writes what it found to the file.
void BM_SceneMemoryCase(benchmark::State& state) {
    std::istringstream in(::getenv(kCaseEnv));
    int screen = 0, which = 0;
    std::string out;
    in >> screen >> which >> out;
    std::ofstream result(out);
    if (screen < 0 || screen >= int(std::size(kScreens)) || which < 0 || which >= kCases) {
        result << "fault no such screen or case\n";
        return;
    }
    for (auto _ : state) {
        CityRun run(kFullCity, which == kOpening ? 1 : which == kZoomSteps40 ? 0.6 : 3, nullptr, kScreens[screen]);
        if (std::string fault = play(run, which); !fault.empty()) {
            result << "fault " << fault << "\n";
            continue;
        }
        result << "ok " << double(rt::BitmapCache::totalBytes()) / (1 << 20) << " "
               << double(rt::BitmapData::scaledBytes()) / (1 << 20) << "\n";
    }
}

// Starts this program again for one case and reports the peak resident memory of that process.
void BM_SceneMemory(benchmark::State& state, int screen, int which) {
    const std::string dir = benchsupport::makeTempDir();
    const std::string out = dir + "/result";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kCaseEnv) + "=" + std::to_string(screen) + " " + std::to_string(which) + " " + out);
    std::vector<std::string> args = {self, "--benchmark_filter=^BM_SceneMemoryCase/"};
    const auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (auto& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    double peakMB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("cannot start the case's process");
            break;
        }
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the case's process failed");
            break;
        }
        peakMB = double(usage.ru_maxrss) / 1024;
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::ifstream result(out);
    std::string word;
    result >> word;
    if (word == "ok") {
        double pictures = 0, copies = 0;
        result >> pictures >> copies;
        state.counters["peak_MB"] = peakMB;
        state.counters["pictures_MB"] = pictures;
        state.counters["copies_MB"] = copies;
    } else if (word == "fault") {
        std::string why;
        std::getline(result, why);
        state.SkipWithError(("not in plain view:" + why).c_str());
    } else if (!state.error_occurred()) {
        state.SkipWithError("the case's process wrote no result");
    }
    benchsupport::removeDir(dir);
}

[[maybe_unused]] const bool registered = [] {
    if (::getenv(kCaseEnv)) {
        benchmark::RegisterBenchmark("BM_SceneMemoryCase", BM_SceneMemoryCase)->Iterations(1);
        return true;
    }
    for (int screen = 0; screen < int(std::size(kScreens)); ++screen)
        for (int which = 0; which < kCases; ++which) {
            const std::string name = "BM_SceneMemory/" + kScreens[screen].name() + "/" + kCaseNames[which];
            benchmark::RegisterBenchmark(name.c_str(), BM_SceneMemory, screen, which)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    return true;
}();

}  // namespace
