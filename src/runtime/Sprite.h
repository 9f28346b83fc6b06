#pragma once
#include <memory>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Graphics.h"

namespace rt {

/// A container with its own vector drawing (drawn below its children), an optional hit area and a button flag.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() { graphics_.setOwner(this); }
    /// The drawing surface.
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    /// Another object whose shape takes this sprite's pointer hits in place of its own content
    /// (nullptr for none). The hit area's own visibility does not matter.
    const std::shared_ptr<DisplayObject>& hitArea() const { return hitArea_; }
    void setHitArea(std::shared_ptr<DisplayObject> area) { hitArea_ = std::move(area); }
    /// Flag that the sprite acts as a button (hand cursor on the desktop).
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

    void renderSelf(cairo_t* cr, const RenderContext& ctx) override;
    Rectangle selfBounds() const override { return graphics_.bounds(true); }
    Rectangle selfRect() const override { return graphics_.bounds(false); }
    bool hitTestSelf(double localX, double localY) const override { return graphics_.hitTest(localX, localY); }

private:
    Graphics graphics_;
    std::shared_ptr<DisplayObject> hitArea_;
    bool buttonMode_ = false;
};

}  // namespace rt
