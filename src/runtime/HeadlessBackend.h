#pragma once
#include "runtime/Backend.h"

namespace rt {

/// Draws into an off-screen surface of a fixed size; no events, no waiting.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend() = default;
    ~HeadlessBackend() override;
    bool open(int width, int height, Stage& stage) override;
    cairo_surface_t* surface() override { return surface_; }
    void pollEvents(PointerInput&, KeyboardInput&, NativeApplication&, Stage&) override {}
    void present(const std::vector<Rectangle>&) override {}
    void waitMs(int64_t) override {}

private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace rt
