#include "runtime/Bitmap.h"

#include <cmath>

#include "runtime/BitmapCache.h"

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

namespace {

// How a bitmap is painted with the device matrix m: from a kept picture (its own pixels at its own
// size, a copy resampled once per scale otherwise), placed to the nearest whole pixel, or directly.
struct Placement {
    bool unscaled = false, onGrid = false, kept = false;
};

Placement placementFor(const cairo_matrix_t& m, cairo_filter_t filter, bool reuse) {
    Placement p;
    p.unscaled = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
    p.onGrid = p.unscaled && m.x0 == std::round(m.x0) && m.y0 == std::round(m.y0);
    p.kept = p.onGrid || (reuse && filter != CAIRO_FILTER_NEAREST && m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0);
    return p;
}

// The device pixel where a kept picture's cut begins; false far off any surface.
bool pictureOrigin(const cairo_matrix_t& m, const Placement& pl, const TiledPicture& p, int& x, int& y) {
    const double margin = pl.unscaled ? 0 : 1;
    // Halves rounded up: the same place after a move by whole pixels.
    const double px = std::floor(m.x0 + 0.5) - margin + p.x, py = std::floor(m.y0 + 0.5) - margin + p.y;
    if (!(std::abs(px) < 1e9 && std::abs(py) < 1e9)) return false;
    x = int(px);
    y = int(py);
    return true;
}

// Paints the source of `cr` with opacity `alpha`.
void paintSource(cairo_t* cr, double alpha) {
    if (alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
}

// The device pixels `local` covers under `m`, with a pixel of margin.
Rectangle paintedBounds(const cairo_matrix_t& m, const Rectangle& local) {
    const Rectangle r = Matrix(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0).transformRect(local);
    const double x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
    return {x0, y0, std::ceil(r.right()) + 1 - x0, std::ceil(r.bottom()) + 1 - y0};
}

}  // namespace

const TiledPicture* Bitmap::keptPicture(const Matrix& toDevice, StageQuality quality, int& x, int& y) const {
    if (!data_ || !data_->hasPicture()) return nullptr;
    RenderContext ctx;
    ctx.quality = quality;
    const cairo_filter_t filter = ctx.bitmapFilter(smoothing_);
    const cairo_matrix_t m = toDevice.toCairo();
    const Placement pl = placementFor(m, filter, true);
    if (!pl.kept) return nullptr;
    const TiledPicture* p = pl.unscaled ? data_->tiles() : data_->keptCopy(m.xx, m.yy, filter);
    return p && pictureOrigin(m, pl, *p, x, y) ? p : nullptr;
}

bool Bitmap::paintAtHand(cairo_t* cr, const RenderContext& ctx, const cairo_matrix_t& m) const {
    if (!ctx.painter) return false;
    double sx = 1, sy = 1, margin = 0;
    const TiledPicture* p = data_->pictureAtHand(m.xx, m.yy, sx, sy, margin);
    if (!p) return false;
    const double kx = m.xx / sx, ky = m.yy / sy;
    // Cut to the bitmap's own area: the soft edge of a copy, enlarged, would spread beyond it.
    const Rectangle within(m.x0, m.y0, m.xx * data_->width(), m.yy * data_->height());
    return paintPictureScaled(cr, ctx.painter, *p, kx, ky, m.x0 + kx * (p->x - margin), m.y0 + ky * (p->y - margin),
                              within);
}

void Bitmap::renderSelf(cairo_t* cr, const RenderContext& ctx) {
    if (!data_ || !data_->hasPicture() || ctx.alpha <= 0) return;
    if (ctx.usedPictures) ctx.usedPictures->emplace_back(data_.get(), data_->version());
    const cairo_filter_t filter = ctx.bitmapFilter(smoothing_);
    // Drawn into a vector drawing (another picture's, see BitmapData::draw), a picture of vector art
    // goes in as its own drawing, so that the other picture enlarged shows it as sharply.
    if (cairo_surface_t* drawing = data_->drawing();
        drawing && !ctx.painter && cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_RECORDING) {
        cairo_set_source_surface(cr, drawing, 0, 0);
        paintSource(cr, ctx.alpha);
        return;
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A smoothed picture scaled without rotation is resampled once per scale and then only copied,
    // to the nearest whole pixel; at its own size it is copied as it is.
    const Placement pl = placementFor(m, filter, ctx.reusePictures);
    if (ctx.painter) shown_ = 0;
    bool refused = false, direct = false;
    if (pl.kept) {
        bool pending = false;
        const TiledPicture* p =
            pl.unscaled ? data_->tiles() : data_->scaledCopy(m.xx, m.yy, filter, &pending, &refused);
        if (p) {
            int x = 0, y = 0;
            if (!pictureOrigin(m, pl, *p, x, y)) return;
            paintPicture(cr, ctx.painter, *p, x, y, ctx.alpha);
            if (ctx.painter) shown_ = p->id, shownX_ = x, shownY_ = y;
            return;
        }
        if (pl.unscaled && data_->transparent()) return;  // nothing to show
        // A picture kept without copies (too large) is drawn from itself, but in the frame a scale
        // is first seen it is shown as a new scale is.
        if (ctx.painter && !pl.unscaled && !(m.xx == drawnXX_ && m.yy == drawnYY_)) {
            drawnXX_ = m.xx, drawnYY_ = m.yy;
            newScaleFrame_ = KeptPicture::frame();
        }
        // While its scale changes (a zoom), it is shown from a picture at hand; at a scale it held
        // (a new picture of an animation), it is drawn directly. Either way the next frame draws
        // it again from its copy.
        const bool newScale = ctx.painter && !pl.unscaled && newScaleFrame_ == KeptPicture::frame();
        if (pending || newScale) {
            contentChanged();
            if (newScale && ctx.alpha >= 1 && paintAtHand(cr, ctx, m)) return;
            direct = true;
        }
    }
    flushPictures(ctx.painter);
    // Drawn without reused pictures, with no room for its copy or before its copy is made, an
    // enlarged picture of vector art is drawn from its vector drawing, as its kept copies are.
    cairo_surface_t* drawing = data_->drawing();
    const bool fromDrawing =
        drawing && (!ctx.reusePictures || refused || direct) && smoothing_ && std::abs(m.xx * m.yy - m.xy * m.yx) > 1;
    if (!fromDrawing) {
        cairo_pattern_t* p = data_->pattern();
        if (!p) return;
        cairo_pattern_set_filter(p, filter);
        cairo_set_source(cr, p);
    } else {
        cairo_set_source_surface(cr, drawing, 0, 0);
        if (refused || direct) {
            // Rendered by cairo into a scratch picture of what it covers: only where the frame repaints.
            paintInDamage(cr, ctx.painter, paintedBounds(m, data_->rect()), paintSource, ctx.alpha);
            cairo_surface_flush(drawing);  // lets go of any picture cairo kept of the drawing
            return;
        }
    }
    paintSource(cr, ctx.alpha);
}

Rectangle Bitmap::selfBounds() const {
    if (!data_) return {};
    return data_->rect();
}

bool Bitmap::hitTestSelf(double localX, double localY) const {
    return data_ && data_->rect().contains(localX, localY);
}

}  // namespace rt
