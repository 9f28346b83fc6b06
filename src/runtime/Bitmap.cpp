#include "runtime/Bitmap.h"

namespace rt {

void Bitmap::renderSelf(cairo_t* cr, const RenderContext& ctx) {
    if (!data_ || !data_->pattern() || ctx.alpha <= 0) return;
    cairo_pattern_t* p = data_->pattern();
    cairo_pattern_set_filter(p, ctx.bitmapFilter(smoothing_));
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
