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
    /// The kept picture this bitmap is painted from with `toDevice` at `quality` (null: drawn
    /// directly), its cut beginning at device pixel (x, y) (renderer use).
    const TiledPicture* keptPicture(const Matrix& toDevice, StageQuality quality, int& x, int& y) const;
    /// The id of the kept picture the stage's last frame painted of this bitmap (0: drawn directly)
    /// and the device pixel where its cut began (renderer use).
    uint64_t shownPicture() const { return shown_; }
    int shownX() const { return shownX_; }
    int shownY() const { return shownY_; }
    void setShown(uint64_t id, int x, int y) { shown_ = id, shownX_ = x, shownY_ = y; }
    /// The part of its own area (local) the stage's last frame could paint: its picture's ink as the
    /// damage walk last recorded it (renderer use).
    const Rectangle& drawnInk() const { return drawnInk_; }
    void setDrawnInk(const Rectangle& r) { drawnInk_ = r; }
    Rectangle selfBounds() const override;
    bool hitTestSelf(double localX, double localY) const override;

private:
    // Paints the picture at hand nearest to the scale of `m`, resampled, straight into the stage's
    // frame; false when it cannot.
    bool paintAtHand(cairo_t* cr, const RenderContext& ctx, const cairo_matrix_t& m) const;
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
    uint64_t shown_ = 0;
    int shownX_ = 0, shownY_ = 0;
    double drawnXX_ = 0, drawnYY_ = 0;  // the scale the stage's frames last drew it at
    uint64_t newScaleFrame_ = 0;        // the frame that scale was first drawn
    Rectangle drawnInk_;
};

}  // namespace rt
