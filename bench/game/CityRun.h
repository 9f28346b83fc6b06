#pragma once
#include <cairo.h>

#include <memory>
#include <string>

#include "runtime/Clock.h"
#include "runtime/DeviceProfile.h"
#include "runtime/FrameLoop.h"
#include "runtime/PointerInput.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace rt {
class Backend;
}

namespace city {
class GameScene;
class Main;
}  // namespace city

namespace benchsupport {

/// The screen a run is drawn on: the desktop's 640 x 960 window, or a device's full screen.
struct Screen {
    rt::DeviceProfile::Kind device = rt::DeviceProfile::Kind::Desktop;
    int width = rt::Stage::kWidth;
    int height = rt::Stage::kHeight;
    /// "desktop" or e.g. "ios1242x2688".
    std::string name() const;
};

/// The game run as a player reaches it: the application started on a fake clock with its stores in a
/// fresh temporary directory, the title left with a tap, and the game scene showing a city of
/// `buildings` one-cell buildings (mixed kinds, all complete) on the full-size field at `zoom`, in
/// plain view. The city is one whose player answered everything: the tutorial done, every mission
/// ladder claimed, the speed and the records high and the review prompt answered, so that no
/// dialog comes over the field while it runs.
/// `frame()` runs one frame of the loop and draws it as the program does (nothing when nothing
/// changed) into a surface of `screen`'s size, or into `window` (opened here, 640 x 960) and
/// presents it there.
class CityRun {
public:
    CityRun(int buildings, double zoom, rt::Backend* window = nullptr, Screen screen = {});
    ~CityRun();
    CityRun(const CityRun&) = delete;
    CityRun& operator=(const CityRun&) = delete;

    /// One loop iteration with its frame, drawn into `surface()`.
    void frame();
    /// Runs `n` frames.
    void frames(int n);
    /// The field view's zoom through the game's pan and zoom controller.
    void setZoom(double zoom);
    /// Moves the field view by (dx, dy) stage units.
    void pan(double dx, double dy);

    rt::Stage& stage() { return *stage_; }
    cairo_surface_t* surface();
    city::GameScene* game() { return game_; }
    /// False when the game scene could not be reached.
    bool ok() const { return game_ != nullptr; }
    /// Runs `frames` frames and answers why they do not show the city in plain view (empty when they
    /// do): something covers the field (`coverFault`), or the field's pixels stay the same from one
    /// frame to the next in most of them (with `frames` 0, only whether something covers it).
    std::string plainViewFault(int frames = 20);
    /// What covers the field now (empty when nothing does): the tutorial, anything shown in the
    /// pop-up layer, the review prompt (which lies outside it), or anything else shown above the
    /// field but the interface.
    std::string coverFault() const;
    /// What the last frame drew (its damage rectangles among it).
    const rt::Renderer::FrameState& drawn() const { return drawn_; }
    /// The field's part of the window, in device pixels.
    rt::Rectangle fieldOnScreen() const;

private:
    void answerEverything();
    void fillCity(int buildings);

    std::string dir_;
    rt::FakeClock clock_;
    rt::ScopedClock scoped_;
    std::shared_ptr<rt::Stage> stage_;
    rt::PointerInput input_;
    rt::FrameLoop loop_;
    std::shared_ptr<city::Main> app_;
    city::GameScene* game_ = nullptr;
    rt::Backend* window_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    rt::Renderer::FrameState drawn_;
    rt::DeviceProfile device_;  // the profile before the run, restored after it
};

/// A fresh temporary directory (removed by `removeDir`).
std::string makeTempDir();
void removeDir(const std::string& dir);
/// Clears the process-wide state one run of the game leaves behind (stores, main-thread queues, lifecycle).
void resetRun();

}  // namespace benchsupport
