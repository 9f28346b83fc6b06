#pragma once
#include <memory>

#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"

namespace rt {

/// Shows a BitmapData at its pixel size in local space. Not interactive; its hit shape is its full rectangle.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);
    ~Bitmap() override;
    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    /// Shows `d`; a change of its pixels counts as a change of this object's drawing.
    void setBitmapData(std::shared_ptr<BitmapData> d);
    /// Whether the picture is filtered when scaled or rotated.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) {
        if (smoothing_ == v) return;
        smoothing_ = v;
        contentChanged();
    }

    void renderSelf(cairo_t* cr, const RenderContext& ctx) override;
    Rectangle selfBounds() const override;
    bool hitTestSelf(double localX, double localY) const override;

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

}  // namespace rt
