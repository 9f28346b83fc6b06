#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Rectangle.h"
#include "runtime/RenderContext.h"
#include "runtime/StageQuality.h"

namespace rt {

/// A picture a cache keeps: an ARGB32 surface cut to its non-transparent pixels, with a map of its
/// kTile x kTile tiles (empty, opaque, of one opaque colour, or mixed), so that painting it skips the
/// empty tiles, fills those of one colour, copies the other opaque ones and blends only the rest.
struct TiledPicture {
    static constexpr int kTile = 16;
    enum Kind : uint8_t { kEmpty, kOpaque, kMixed, kSolid };  // kSolid: opaque, every pixel the same

    TiledPicture() = default;
    ~TiledPicture() { clear(); }
    TiledPicture(const TiledPicture&) = delete;
    TiledPicture& operator=(const TiledPicture&) = delete;

    cairo_surface_t* surface = nullptr;  // null when nothing was drawn
    int x = 0, y = 0;                    // where the cut begins in the picture as drawn
    int sx = 0, sy = 0;                  // where the cut begins in `surface`
    int width = 0, height = 0;
    int tilesX = 0, tilesY = 0;
    std::vector<uint8_t> tiles;     // row by row
    std::vector<uint32_t> colours;  // per tile, the pixel of a kSolid tile (filled, not read)
    // Per row of the cut, its non-transparent columns [first, last) and the longest run of opaque
    // ones among them [solidFirst, solidLast); made when the picture is first painted scaled.
    struct RowSpan {
        uint16_t first = 0, last = 0, solidFirst = 0, solidLast = 0;
    };
    mutable std::vector<RowSpan> rowSpans;
    bool opaque = false;  // every pixel opaque
    uint64_t id = 0;      // names these pixels while they live (0: none)

private:
    void cut(cairo_surface_t* drawn, bool copy);

public:
    /// Takes `drawn` (an ARGB32 image surface whose origin is the picture's), cuts it to its
    /// non-transparent pixels and maps its tiles.
    void adopt(cairo_surface_t* drawn);
    /// A blank ARGB32 surface to draw a picture on for `adopt`, which cuts it in its own memory
    /// (no second surface for the cut beside the drawn one).
    static cairo_surface_t* canvas(int width, int height);
    /// Maps the tiles of `shared` (an ARGB32 image surface another owner keeps) without copying it;
    /// only a reference is held.
    void map(cairo_surface_t* shared);
    void clear();
    size_t pixels() const { return size_t(width) * size_t(height); }
    /// Paints the part of the picture whose cut begins at device pixel (px, py)
    /// that lies in the device rectangle [x0, x1) x [y0, y1) over the ARGB32 pixels `dst` (`stride`
    /// bytes a row), as cairo's OVER would, to the same pixel values; with `opacity` below 255, as
    /// cairo's OVER through a constant mask of that alpha would.
    void composite(unsigned char* dst, int stride, int px, int py, int x0, int y0, int x1, int y1,
                   uint32_t opacity = 255) const;
    /// The 8-bit alpha of the constant mask cairo paints with for opacity `alpha` in [0, 1].
    static uint32_t opacityOf(double alpha) {
        return alpha <= 0 ? 0 : alpha >= 1 ? 255 : uint32_t(alpha * 65535 + 0.5) >> 8;
    }
    /// Where the picture scaled by (kx, ky) > 0 with its cut beginning at device point (ox, oy) lies:
    /// the device pixels it may paint and the picture's pixel under the centre of each.
    struct Scaled {
        double kx = 1, ky = 1, ox = 0, oy = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1); empty when it paints nothing
        std::vector<uint32_t> columns;       // the picture's column under each device column from x0
    };
    /// Places the picture for compositeScaled, cut to device columns [left, right) (`at` is reused to
    /// keep its memory).
    void place(double kx, double ky, double ox, double oy, int left, int right, Scaled& at) const;
    /// Paints the picture as placed by `at`, to the nearest pixel (each device pixel shows the
    /// picture's pixel under its centre), over the part of the ARGB32 pixels `dst` (`stride` bytes a
    /// row, its first pixel at device pixel (left, top)) that lies in [x0, x1) x [y0, y1): cheap
    /// enough to show pictures at hand at a scale that keeps changing (a zoom); the transparent ends
    /// of each row are skipped, its longest opaque run copied.
    void compositeScaled(unsigned char* dst, int stride, int left, int top, const Scaled& at, int x0, int y0, int x1,
                         int y1) const;
    /// The living picture named `id`, or null.
    static const TiledPicture* byId(uint64_t id);
    /// While set, called with `beforeClearWith` and the picture before any picture's pixels are let
    /// go or replaced (the frame's painter first paints what it holds back of them).
    static inline void (*beforeClear)(void*, const TiledPicture&) = nullptr;
    static inline void* beforeClearWith = nullptr;
    /// Where `b`, its cut placed (dx, dy) pixels from that of `a`, shows other pixels than `a`: rectangles
    /// relative to the beginning of b's cut, each the differing columns of a band of a few rows cut to
    /// its differing rows (columns less than kTile apart in one). Kept for pairs and offsets asked for again.
    static const std::vector<Rectangle>& differences(const TiledPicture& a, const TiledPicture& b, int dx, int dy);
};

/// Something the caches keep (a cached subtree's picture, a resampled copy of a bitmap), counted in
/// one budget of device pixels: beyond it, what was painted longest ago is let go (and made again
/// when next needed). Entries register themselves while they live.
class KeptPicture {
public:
    KeptPicture();
    virtual ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    /// Pixels held now.
    virtual size_t keptPixels() const = 0;
    /// Lets the pixels go.
    virtual void release() = 0;
    /// The last frame that painted the picture.
    uint64_t usedFrame = 0;

    /// Pixels held by everything kept.
    static size_t totalPixels();
    /// The budget, in pixels: the same on every screen unless tests set one (0 restores it).
    static size_t budgetPixels();
    static void setBudgetPixels(size_t pixels);
    /// Lets go what was painted before `frame`, longest ago first, until the rest fits the budget.
    static void keepInBudget(uint64_t frame);
    /// Before `pixels` more are made in the present frame: lets go what no recent frame painted
    /// (within about a second), longest ago first, until they fit beside the rest (a frame that makes many
    /// pictures, a pan bringing new parts into view, stays within the budget while it draws, not
    /// only once it has drawn). False, letting nothing go, when they cannot fit so or are over a
    /// quarter of the budget: the picture is then drawn directly rather than kept, so that a frame
    /// showing more than the budget holds (a phone's screen at the closest zoom) stays within it.
    static bool makeRoom(size_t pixels);
    /// The renderer's present frame (what `usedFrame` counts in).
    static uint64_t frame();
    static void setFrame(uint64_t frame);

private:
    // Lets go what was painted before `frame`, longest ago first, until the rest is within `budget`.
    static void letGo(uint64_t frame, size_t budget);
};

/// The renderer's picture of a `cacheAsBitmap` subtree: drawn with the linear part of its device
/// transform (scale, rotation) and the sub-pixel phase of its translation, painted at whole pixels.
/// It is kept within the caches' one budget (KeptPicture).
struct BitmapCache : KeptPicture {
    BitmapCache() = default;
    ~BitmapCache() override = default;

    TiledPicture picture;  // cut to what the subtree draws; no surface when it draws nothing
    bool valid = false;
    double a = 1, b = 0, c = 0, d = 1;  // linear part drawn
    double fx = 0, fy = 0;              // translation phase drawn
    int ox = 0, oy = 0;                 // the picture's origin relative to the whole-pixel translation
    StageQuality quality = StageQuality::High;
    ColorTransform colour;  // the object's own colour change drawn in
    uint64_t drawnSerial = 0;
    uint64_t markSerial = 0;     // the change the renderer marked itself to come back to the object
    uint64_t shownId = 0;        // the picture the stage's last frame painted (0: drawn otherwise)
    int shownX = 0, shownY = 0;  // where its cut began
    int draws = 0;               // times the picture was drawn (diagnostics and tests)
    UsedPictures pictures;
    // A new scale is painted from the picture at hand (or drawn directly) in one frame; the picture
    // is made at that scale when a later frame shows it again.
    bool seen = false;
    double sa = 1, sb = 0, sc = 0, sd = 1;
    uint64_t seenFrame = 0;

    size_t keptPixels() const override { return picture.pixels(); }
    void release() override;

    /// Bytes held by all cached subtree pictures (diagnostics and tests).
    static size_t totalBytes();
    /// Sets the budget in bytes of pixels (4 a pixel); 0 restores the usual one.
    static void setBudget(size_t bytes);
};

}  // namespace rt
