#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"
#include "runtime/StageQuality.h"

namespace rt {

class DisplayObject;
class Stage;

/// Draws display trees with cairo.
///
/// A frame of the stage draws only its damage: each object remembers the device rectangle it was
/// drawn in (DisplayObject::Drawn); what moved, changed, appeared or went away since the last frame
/// marks the 32 x 32 cells of the window under its old and new rectangles, and one walk clipped to
/// all marked cells redraws them, skipping the subtrees that touch none. Nothing is cached for what
/// no walk reaches. Cached pictures are cut to their non-transparent pixels and painted tile by tile
/// (empty tiles skipped, opaque ones copied, the rest blended) straight into the frame's pixels.
///
/// Invisible objects, objects with alpha 0 and masks are skipped; leaves whose bounds fall outside
/// the clip are not drawn. Alpha alone is multiplied down the tree (no group). A colour transform
/// with multipliers or offsets draws the subtree into a group clipped to its bounds and changes the
/// group's pixels, unless the object is a leaf that applies the transform to its own colours
/// (`appliesColorTransform`). A masked object is drawn into a group and painted through its mask.
/// A `cacheAsBitmap` subtree is drawn from its cached picture (see DisplayObject::cacheAsBitmap); a
/// smoothed bitmap scaled without rotation is painted from a copy resampled once per scale, placed
/// to the nearest whole pixel. While a scale changes from frame to frame (a zoom), cached pictures
/// made at the last scale are painted resampled; a scale shown in two frames running is drawn anew.
/// A frame in which one large subtree only moved by whole pixels (a pan) moves its last pixels within
/// the frame where that gives the same picture, and repaints only what the move cannot give.
class Renderer {
public:
    /// Paints the whole window: background colour everywhere, then the display list fitted by the
    /// stage's scale mode (the margin beyond the 640 x 960 stage included). `target` is an image surface.
    static void renderStage(Stage& stage, cairo_surface_t* target);
    /// What `renderStageIfChanged` drew last.
    struct FrameState {
        bool drawn = false;
        const cairo_surface_t* target = nullptr;
        int width = 0, height = 0;
        uint64_t stageSerial = 0, pictureSerial = 0;
        /// The device rectangles the last painted frame drew, not overlapping (its damage cells, a
        /// row's run joined with the same run below; the whole surface for a full frame).
        std::vector<Rectangle> damage;
        /// The area within which the last frame moved the pixels of a panned subtree instead of
        /// repainting them (empty when it moved none); the pixels it moved are part of `damage`.
        Rectangle scrolled;
        /// How many pixels the last frame repainted.
        size_t repaintedPixels = 0;
    };
    /// Brings the window's picture up to date with the stage: nothing when nothing on the stage
    /// changed since the frame `state` records was drawn into the same surface, otherwise the
    /// damage of the changes (the whole window for the first frame, a new surface or size, or a
    /// change of the stage's own settings). Answers whether it painted; `state.damage` tells where.
    static bool renderStageIfChanged(Stage& stage, cairo_surface_t* target, FrameState& state);
    /// Paints the whole window as the last frame of `renderStageIfChanged` would have: in the same
    /// frame, so what that frame drew directly (a scale seen first) is drawn directly again (tests
    /// compare it with the frame drawn by its damage).
    static void redrawStage(Stage& stage, cairo_surface_t* target);
    /// Off, renderStageIfChanged paints every changed frame whole (tests and benchmarks compare the two).
    static void setDrawDamage(bool on);
    /// Draws `root` and its descendants into `cr` with `rootToDevice`, ignoring the root's own
    /// transform, colour transform and visibility; `ct` is applied to the whole drawing instead.
    static void renderSubtree(cairo_t* cr, DisplayObject& root, const Matrix& rootToDevice, const ColorTransform& ct,
                              StageQuality quality, double deviceScale);
    /// On (the default), cached pictures of `cacheAsBitmap` subtrees and scaled copies of smoothed
    /// bitmaps are reused across frames; off, everything is drawn directly (tests compare the two).
    static void setReusePictures(bool on);
    /// Changes every non-transparent pixel of an ARGB32 image surface by `ct`, opacity scaled by `extraAlpha`.
    static void applyColorTransform(cairo_surface_t* surface, const ColorTransform& ct, double extraAlpha = 1);
};

}  // namespace rt
