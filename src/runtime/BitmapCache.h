#pragma once
#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/StageQuality.h"

namespace rt {

class BitmapData;

/// Pictures drawn inside a cached subtree, with the version each had then.
using UsedPictures = std::vector<std::pair<const BitmapData*, uint64_t>>;

/// The renderer's picture of a `cacheAsBitmap` subtree: drawn with the linear part of its device
/// transform (scale, rotation) and the sub-pixel phase of its translation, painted at whole pixels.
/// Pictures are kept within a memory budget: beyond it, those drawn longest ago are let go (and made
/// again when their object is next drawn).
struct BitmapCache {
    BitmapCache();
    ~BitmapCache();
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;

    cairo_surface_t* surface = nullptr;  // null when the subtree draws nothing
    bool valid = false;
    double a = 1, b = 0, c = 0, d = 1;  // linear part drawn
    double fx = 0, fy = 0;              // translation phase drawn
    int ox = 0, oy = 0;                 // surface origin relative to the whole-pixel translation
    int width = 0, height = 0;
    bool opaque = false;  // every pixel opaque: painted by copying
    StageQuality quality = StageQuality::High;
    ColorTransform colour;  // the object's own colour change drawn in
    uint64_t drawnSerial = 0;
    int draws = 0;  // times the picture was drawn (diagnostics and tests)
    UsedPictures pictures;
    // A new scale is drawn directly in one frame; the picture is made when a later frame shows it again.
    bool seen = false;
    double sa = 1, sb = 0, sc = 0, sd = 1;
    uint64_t seenFrame = 0;
    uint64_t usedFrame = 0;  // the last frame that painted the picture

    /// Bytes held by all cached pictures (diagnostics and tests).
    static size_t totalBytes();
    /// The budget for cached pictures, in bytes.
    static size_t budget();
    static void setBudget(size_t bytes);
};

}  // namespace rt
