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
struct TiledPicture;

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
    /// Drawn onto a blank picture without rotation, the drawing is also kept as vector commands
    /// (until the pixels change), so that its scaled copies enlarge it sharply.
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
    cairo_surface_t* surface() const { return pixels() ? surface_ : nullptr; }
    /// False once disposed or when there is nothing to show (0 x 0); asks for no pixels.
    bool hasPicture() const { return width_ > 0 && height_ > 0 && (surface_ || drawing()); }
    /// Tells cairo that the pixels were changed outside cairo.
    void markDirty() {
        if (surface_) cairo_surface_mark_dirty(surface_);
        changed();
    }
    /// Grows with every change of the pixels.
    uint64_t version() const { return version_; }
    /// Grows with every change of any picture.
    static uint64_t changeSerial();
    /// The picture resampled by (sx, sy) with `filter` at phase 0 with a margin of one pixel (the
    /// picture's origin is at (1, 1) of the copy before it is cut to its non-transparent pixels),
    /// made once per scale and kept until the pixels change (or the caches' budget lets it go); a few
    /// scales are kept at once. Null the first time a scale is asked for (then `*pending` is set): a
    /// scale that changes every frame (a zoom gesture) is drawn directly, not copied. Null as well
    /// (then `*refused` is set) when the copy does not fit in the caches' budget (KeptPicture::makeRoom).
    const TiledPicture* scaledCopy(double sx, double sy, cairo_filter_t filter, bool* pending = nullptr,
                                   bool* refused = nullptr) const;
    /// The copy scaledCopy would answer now, if it is made (no side effects).
    const TiledPicture* keptCopy(double sx, double sy, cairo_filter_t filter) const;
    /// Of the pictures at hand (the kept copies made, the own pixels), the one whose scale is nearest
    /// to (sx, sy), to be shown resampled while a scale has no copy yet; `scale` and `margin` tell how
    /// its pixels map to the picture's: picture point = (its point - margin) / scale. Null when none.
    const TiledPicture* pictureAtHand(double sx, double sy, double& scaleX, double& scaleY, double& margin) const;
    /// The vector drawing that gives the pixels (see `draw`), or null.
    cairo_surface_t* drawing() const { return drawing_ && drawingVersion_ == version_ ? drawing_ : nullptr; }
    /// The picture's own pixels with their tile map (null unless the picture is transparent ARGB32).
    const TiledPicture* tiles() const;
    /// The part of the picture that is not transparent, in its pixels: outside it, showing the
    /// picture at any scale paints nothing (the bounds of its drawing's ink, or of its pixels'
    /// alpha; the whole picture when it is opaque). Empty when there is nothing to show.
    Rectangle inkBounds() const;
    /// Bytes held by scaled copies of all pictures (diagnostics and tests).
    static size_t scaledBytes();
    /// A cached cairo pattern over the surface (nullptr after dispose).
    cairo_pattern_t* pattern() const { return pixels() ? pattern_ : nullptr; }

    struct Scaled;

    /// Bitmaps showing this picture are told when its pixels change (Bitmap calls these).
    void addViewer(Bitmap* b) const { viewers_.push_back(b); }
    void removeViewer(Bitmap* b) const;

private:
    BitmapData(cairo_surface_t* adopted, bool transparent);
    void adopt(cairo_surface_t* s);
    void changed();
    void dropScaled() const;
    void dropScaled(const Scaled* s) const;
    void dropDrawing();
    // The pixels, made from the vector drawing when they were let go for it; false when there are none.
    bool pixels() const;
    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    // A transparent picture drawn from vector art keeps only its drawing until its own pixels are
    // asked for: shown enlarged (a phone's screen), its copies are drawn from the drawing.
    mutable cairo_surface_t* surface_ = nullptr;
    mutable cairo_pattern_t* pattern_ = nullptr;
    uint64_t version_ = 0;
    mutable std::vector<std::unique_ptr<Scaled>> scaled_;
    mutable std::unique_ptr<TiledPicture> tiles_;
    mutable uint64_t tilesVersion_ = 0;
    mutable Rectangle ink_;
    mutable uint64_t inkVersion_ = ~uint64_t(0);  // the version `ink_` was found for
    bool blank_ = false;                          // transparent and never drawn on
    cairo_surface_t* drawing_ = nullptr;          // the vector drawing of the pixels (recording surface)
    uint64_t drawingVersion_ = 0;                 // the version it gives
    mutable std::vector<Bitmap*> viewers_;
};

}  // namespace rt
