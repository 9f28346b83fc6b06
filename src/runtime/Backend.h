#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "runtime/Rectangle.h"

namespace rt {

class KeyboardInput;
class NativeApplication;
class PointerInput;
class Stage;

/// Where frames are drawn and input comes from: a window, or an off-screen surface.
class Backend {
public:
    virtual ~Backend() = default;
    /// Opens the output at about `width` x `height` pixels and tells the stage its size; false on failure.
    virtual bool open(int width, int height, Stage& stage) = 0;
    /// The ARGB32 image surface to draw the next frame into (window-sized).
    virtual cairo_surface_t* surface() = 0;
    /// Delivers the input and window events that arrived since the last call; takes text input from
    /// the system only while `keys` has a field to type into.
    virtual void pollEvents(PointerInput& input, KeyboardInput& keys, NativeApplication& app, Stage& stage) = 0;
    /// Shows the parts of the surface that the last frame drew: `rects`, in whole device pixels.
    virtual void present(const std::vector<Rectangle>& rects) = 0;
    /// Sleeps until an event arrives or `ms` milliseconds have passed.
    virtual void waitMs(int64_t ms) = 0;
};

}  // namespace rt
