#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace rt {

class DisplayObject;
class Bitmap;

/// A picture of width x height pixels held in a cairo image surface (premultiplied ARGB32, or RGB24
/// when not transparent). Pixel accessors use non-premultiplied 0xAARRGGBB. After dispose() the
/// object is empty (0 x 0) and every operation does nothing.
class BitmapData {
public:
    /// A new picture filled with `fillColor` (0xAARRGGBB; alpha ignored when not transparent).
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    /// Loads a PNG file; nullptr when it cannot be read.
    static std::shared_ptr<BitmapData> fromPng(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    /// (0, 0, width, height).
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

    /// The pixel at (x, y) as 0xAARRGGBB; 0 outside the picture.
    uint32_t getPixel32(int x, int y) const;
    /// The pixel at (x, y) as 0xRRGGBB.
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    /// Sets one pixel (0xAARRGGBB); ignored outside the picture.
    void setPixel32(int x, int y, uint32_t argb);
    /// Fills a rectangle with `argb`, replacing what was there.
    void fillRect(const Rectangle& r, uint32_t argb);
    /// Copies `sourceRect` of `source` to `destPoint`, replacing pixels (or blending with `mergeAlpha`).
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    bool mergeAlpha = false);
    /// Draws `source` and its descendants over the picture. The source's own transform, colour
    /// transform and visibility are ignored; `matrix` and `colorTransform` are applied instead.
    /// With `smoothing`, smoothed bitmaps inside use the best (slowest) filter; otherwise bilinear.
    void draw(DisplayObject& source, const Matrix& matrix = {}, const ColorTransform& colorTransform = {},
              bool smoothing = false);
    /// Draws another picture over this one.
    void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform& colorTransform = {},
              bool smoothing = false);
    /// A copy of the picture.
    std::shared_ptr<BitmapData> clone() const;
    /// Releases the pixels.
    void dispose();
    /// Writes the picture to a PNG file; false on failure.
    bool savePng(const std::string& path) const;
    /// The picture as PNG bytes; empty on failure.
    std::string encodePng() const;
    /// The picture as baseline JPEG bytes at `quality` (1..100), transparent parts over white; empty
    /// on failure.
    std::string encodeJpeg(int quality) const;

    /// The cairo surface (nullptr after dispose). Call markDirty() after writing it directly.
    cairo_surface_t* surface() const { return surface_; }
    /// Tells cairo that the pixels were changed outside cairo.
    void markDirty() {
        if (surface_) cairo_surface_mark_dirty(surface_);
        changed();
    }
    /// Grows with every change of the pixels.
    uint64_t version() const { return version_; }
    /// Grows with every change of any picture.
    static uint64_t changeSerial();
    /// The picture resampled by (sx, sy) with `filter` at phase 0 with a margin of one pixel (its
    /// origin is at (1, 1) of the copy), made once per scale and kept until
    /// the scale, the filter or the pixels change (or memory for such copies runs short). Null the
    /// first time a scale is asked for: a scale that changes every frame (a zoom gesture) is drawn
    /// directly, not copied.
    cairo_surface_t* scaledCopy(double sx, double sy, cairo_filter_t filter) const;
    /// True while the scale last asked of `scaledCopy` waits for a second frame to be copied.
    bool scaledCopyPending() const;
    /// The renderer starts a frame: a scale asked for in an earlier frame is copied when asked again.
    static void newFrame();
    /// Bytes held by scaled copies of all pictures (diagnostics and tests).
    static size_t scaledBytes();
    /// A cached cairo pattern over the surface (nullptr after dispose).
    cairo_pattern_t* pattern() const { return pattern_; }

    struct Scaled;

    /// Bitmaps showing this picture are told when its pixels change (Bitmap calls these).
    void addViewer(Bitmap* b) const { viewers_.push_back(b); }
    void removeViewer(Bitmap* b) const;

private:
    BitmapData(cairo_surface_t* adopted, bool transparent);
    void adopt(cairo_surface_t* s);
    void changed();
    void dropScaled() const;
    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    cairo_surface_t* surface_ = nullptr;
    cairo_pattern_t* pattern_ = nullptr;
    uint64_t version_ = 0;
    mutable std::unique_ptr<Scaled> scaled_;
    mutable std::vector<Bitmap*> viewers_;
};

}  // namespace rt
