#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/Backend.h"

namespace rt {

/// An SDL window showing the surface through the window's own pixel surface (the video driver's, not
/// an OpenGL framebuffer). The surface always has the window's pixel size, so a resize keeps the
/// show-all letterbox and its margin; where the window surface has the frame's pixel layout, the
/// frame is drawn into it directly. `present` shows only the rectangles the frame drew (copying
/// them first where the layouts differ; everything after a resize or an expose). Focus and minimise become
/// activate/deactivate, closing the window an exit request, the pointer leaving the window "pointer left"; mouse
/// buttons, motion and wheel and touch fingers become pointer input. Text input (typed characters and an input method's
/// composed text) and the editing keys go to the keyboard input; the system's text input is on only while a field takes
/// typing.
class WindowBackend : public Backend {
public:
    WindowBackend() = default;
    ~WindowBackend() override;
    bool open(int width, int height, Stage& stage) override;
    cairo_surface_t* surface() override { return surface_; }
    void pollEvents(PointerInput& input, KeyboardInput& keys, NativeApplication& app, Stage& stage) override;
    void present(const std::vector<Rectangle>& rects) override;
    void waitMs(int64_t ms) override;
    /// Rectangles the last `present` handed to the window (tests and benchmarks).
    const std::vector<SDL_Rect>& lastRects() const { return rects_; }

private:
    bool resize(Stage& stage);
    /// Window coordinates (points) to stage units.
    void toStage(const Stage& stage, double wx, double wy, double& sx, double& sy) const;

    /// Starts the system's text input while `keys` has a field to type into (placing an input
    /// method's candidates by it) and stops it otherwise.
    void followTextInput(const KeyboardInput& keys, const Stage& stage);

    /// Copies `rects` of the frame into the window surface and shows them; `all` shows everything.
    void show(const std::vector<Rectangle>& rects, bool all);

    SDL_Window* window_ = nullptr;
    SDL_Surface* windowSurface_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    bool shownAll_ = false;  // the window surface holds a full frame
    bool direct_ = false;    // the frame is drawn straight into the window surface's pixels
    std::vector<SDL_Rect> rects_;
    int pixelW_ = 0, pixelH_ = 0;
    bool sdlStarted_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool textInput_ = false;
    SDL_Rect textRect_{0, 0, 0, 0};
};

}  // namespace rt
