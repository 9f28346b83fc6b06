#pragma once
#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Rectangle.h"
#include "runtime/StageQuality.h"

namespace rt {

class BitmapData;
struct FramePainter;
struct TiledPicture;

/// Pictures drawn inside a cached subtree, with the version each had then.
using UsedPictures = std::vector<std::pair<const BitmapData*, uint64_t>>;

/// Paints `p` with its cut beginning at device pixel (x, y) and opacity `alpha` (the matrix of `cr`
/// is not used): straight into the pixels of the stage's frame through `painter` where it can,
/// through cairo otherwise.
void paintPicture(cairo_t* cr, const FramePainter* painter, const TiledPicture& p, int x, int y, double alpha);

/// Paints what `painter` holds back (pictures given to paintPicture), before anything else is drawn
/// on the stage's frame through cairo.
void flushPictures(const FramePainter* painter);

/// Calls `paint` (which paints with the current source of `cr`) once for each rectangle of the
/// stage frame's damage within the device rectangle `area`, clipped to it, so that a source cairo
/// renders into a scratch picture first (a vector drawing) is rendered only where the frame
/// repaints; once, unclipped, where `cr` draws elsewhere.
void paintInDamage(cairo_t* cr, const FramePainter* painter, const Rectangle& area, void (*paint)(cairo_t*, double),
                   double alpha);

/// Paints `p` scaled by (kx, ky) with its cut beginning at device point (ox, oy), to the nearest
/// pixel, cut to the device area `within`, straight into the pixels the stage's frame draws on
/// through `painter`; false (nothing painted) where it cannot (no painter, not an image).
bool paintPictureScaled(cairo_t* cr, const FramePainter* painter, const TiledPicture& p, double kx, double ky,
                        double ox, double oy, const Rectangle& within);

/// What `DisplayObject::renderSelf` gets besides the cairo context.
///
/// When renderSelf runs, the cairo matrix of `cr` maps the object's local space to device pixels
/// and the clip is set; renderSelf paints its own content (not its children) and must leave the
/// cairo state as it found it (use cairo_save/cairo_restore).
/// - `alpha` is the accumulated opacity of the object and its ancestors: multiply it into every paint.
/// - `colorTransform` is the colour change the object must apply to its own colours (channel x
///   multiplier + offset, alpha included). It is the identity unless the object is a leaf that
///   answers true to `appliesColorTransform()`; otherwise the renderer applies colour multipliers
///   and offsets itself by drawing the subtree into a group and changing its pixels.
/// - `quality` and `bitmapFilter()` tell how smooth to draw; `deviceScale` is device pixels per
///   stage unit (the show-all scale), useful for pixel-exact text or hairlines.
/// - `deviceClip` is the device-space rectangle being drawn; content outside it may be skipped.
struct RenderContext {
    cairo_t* cr = nullptr;
    double alpha = 1;
    ColorTransform colorTransform;
    StageQuality quality = StageQuality::High;
    double deviceScale = 1;
    Rectangle deviceClip;
    /// While a cached picture is drawn: where a bitmap notes the picture it shows (else null).
    UsedPictures* usedPictures = nullptr;
    /// Whether drawing may reuse pictures made in earlier frames (scaled copies of bitmaps).
    bool reusePictures = true;
    /// The stage's frame, for paintPicture (null elsewhere).
    const FramePainter* painter = nullptr;

    /// Anti-aliasing for vector shapes at this quality.
    cairo_antialias_t antialias() const {
        return quality == StageQuality::Low ? CAIRO_ANTIALIAS_FAST : CAIRO_ANTIALIAS_GOOD;
    }
    /// Filter for a bitmap drawn with or without smoothing at this quality. Smoothing is bilinear
    /// up to high quality; best uses cairo's GOOD filter, whose downscaling costs far more.
    cairo_filter_t bitmapFilter(bool smoothing) const {
        if (!smoothing) return CAIRO_FILTER_NEAREST;
        return quality == StageQuality::Best ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;
    }
};

}  // namespace rt
