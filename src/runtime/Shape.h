#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/Graphics.h"

namespace rt {

/// A display object that shows vector drawing only. It is not interactive: a hit on it targets its parent.
class Shape : public DisplayObject {
public:
    Shape() { graphics_.setOwner(this); }
    /// The drawing surface.
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    void renderSelf(cairo_t* cr, const RenderContext& ctx) override;
    Rectangle selfBounds() const override { return graphics_.bounds(true); }
    Rectangle selfRect() const override { return graphics_.bounds(false); }
    bool hitTestSelf(double localX, double localY) const override { return graphics_.hitTest(localX, localY); }
    bool appliesColorTransform() const override { return true; }

private:
    Graphics graphics_;
};

}  // namespace rt
