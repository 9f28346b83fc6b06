#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/FrameLoop.h"
#include "runtime/InputScript.h"
#include "runtime/KeyboardInput.h"
#include "runtime/PointerInput.h"
#include "runtime/ProgramOptions.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace rt {

class Backend;

/// Runs the stage for the program: picks the back-end and the clock, sets the device profile and
/// the application descriptor, feeds window or scripted input, and takes screenshots.
///
/// Frame numbers (for `--frames`, `--screenshot` and input scripts) count ticks: every frame is a
/// tick, and while the frame rate is 0 every 50 ms without a frame is one too. Headless, each loop
/// iteration is one tick and the virtual clock advances one frame interval (50 ms while paused)
/// after it. Signals SIGTERM, SIGINT and SIGHUP request an exit like closing the window.
class Player {
public:
    explicit Player(ProgramOptions options);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// Opens the back-end and prepares the run; false (with the reason in `error()`) on failure.
    bool start();
    /// Runs until an exit, a script's quit or the frame limit; answers the exit code.
    int run();
    /// One loop iteration (tests). Answers false once the run is over.
    bool iterate();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    PointerInput& input() { return input_; }
    KeyboardInput& keyboard() { return keyboard_; }
    FrameLoop& loop() { return loop_; }
    const ProgramOptions& options() const { return options_; }
    /// Why start() failed.
    const std::string& error() const { return error_; }
    /// Ticks so far.
    long tick() const { return tick_; }
    /// Writes the last drawn frame as PNG; false on failure.
    bool screenshot(const std::string& path);

private:
    void onInput(bool frameDue);
    void onRender();
    void runScript();
    void takeDueScreenshots();
    bool finished() const;

    ProgramOptions options_;
    std::shared_ptr<Stage> stage_;
    PointerInput input_;
    KeyboardInput keyboard_;
    FrameLoop loop_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<FakeClock> virtualClock_;
    std::unique_ptr<Clock> windowClock_;
    std::unique_ptr<ScopedClock> scopedClock_;
    std::vector<InputScript::Command> script_;
    size_t scriptPos_ = 0;
    std::vector<std::pair<long, std::string>> shots_;
    Renderer::FrameState frameState_;
    std::string error_;
    bool started_ = false;
    long tick_ = 0;
    int64_t lastTickMs_ = 0;
    double virtualMs_ = 0;
};

}  // namespace rt
