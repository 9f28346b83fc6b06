#include "runtime/Bitmap.h"

#include <cmath>

namespace rt {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {
    if (data_) data_->addViewer(this);
}

Bitmap::~Bitmap() {
    if (data_) data_->removeViewer(this);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
    if (d == data_) return;
    if (data_) data_->removeViewer(this);
    data_ = std::move(d);
    if (data_) data_->addViewer(this);
    contentChanged();
}

void Bitmap::renderSelf(cairo_t* cr, const RenderContext& ctx) {
    if (!data_ || !data_->pattern() || ctx.alpha <= 0) return;
    if (ctx.usedPictures) ctx.usedPictures->emplace_back(data_.get(), data_->version());
    const cairo_filter_t filter = ctx.bitmapFilter(smoothing_);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A smoothed picture scaled without rotation is resampled once per scale and then only copied,
    // to the nearest whole pixel; at its own size it is copied as it is.
    const bool unscaled = m.xx == 1 && m.yy == 1;
    const bool onGrid = unscaled && m.x0 == std::round(m.x0) && m.y0 == std::round(m.y0);
    if (ctx.reusePictures && !onGrid && filter != CAIRO_FILTER_NEAREST && m.xy == 0 && m.yx == 0 && m.xx > 0 &&
        m.yy > 0) {
        if (cairo_surface_t* scaled = unscaled ? data_->surface() : data_->scaledCopy(m.xx, m.yy, filter)) {
            const double margin = unscaled ? 0 : 1;
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, scaled, std::round(m.x0) - margin, std::round(m.y0) - margin);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            if (ctx.alpha >= 1) {
                cairo_paint(cr);
            } else {
                cairo_paint_with_alpha(cr, ctx.alpha);
            }
            cairo_restore(cr);
            return;
        }
        // Drawn directly this once: the next frame draws it again from its copy.
        if (!unscaled && data_->scaledCopyPending()) contentChanged();
    }
    cairo_pattern_t* p = data_->pattern();
    cairo_pattern_set_filter(p, filter);
    cairo_set_source(cr, p);
    if (ctx.alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, ctx.alpha);
    }
}

Rectangle Bitmap::selfBounds() const {
    if (!data_) return {};
    return data_->rect();
}

bool Bitmap::hitTestSelf(double localX, double localY) const {
    return data_ && data_->rect().contains(localX, localY);
}

}  // namespace rt
