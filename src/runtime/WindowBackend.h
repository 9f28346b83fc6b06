#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>

#include "runtime/Backend.h"

namespace rt {

/// An SDL window showing the surface through a streaming texture. The surface always has the
/// window's pixel size, so a resize keeps the show-all letterbox and its margin. Focus and
/// minimise become activate/deactivate, closing the window an exit request, the pointer leaving
/// the window "pointer left"; mouse buttons, motion and wheel and touch fingers become pointer input.
class WindowBackend : public Backend {
public:
    WindowBackend() = default;
    ~WindowBackend() override;
    bool open(int width, int height, Stage& stage) override;
    cairo_surface_t* surface() override { return surface_; }
    void pollEvents(PointerInput& input, NativeApplication& app, Stage& stage) override;
    void present() override;
    void waitMs(int64_t ms) override;

private:
    bool resize(Stage& stage);
    /// Window coordinates (points) to stage units.
    void toStage(const Stage& stage, double wx, double wy, double& sx, double& sy) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int pixelW_ = 0, pixelH_ = 0;
    bool sdlStarted_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
};

}  // namespace rt
