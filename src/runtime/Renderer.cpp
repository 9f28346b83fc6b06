#include "runtime/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/Bitmap.h"
#include "runtime/BitmapCache.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace rt {

// A device coordinate as a pixel index, cut to [lo, hi] (bounds may lie far off the surface).
static int pixelIndex(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(v);
}

// Rectangle::intersects, inlined for the walks' tests of every child's area.
static inline bool overlaps(const Rectangle& a, const Rectangle& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && b.x < a.x + a.width && b.x + b.width > a.x &&
           b.y < a.y + a.height && b.y + b.height > a.y;
}

// The whole pixel nearest `v`, halves rounded up: the same after a move by whole pixels (std::round
// takes halves away from zero, so -2.5 and 0.5 would round apart), which moved pixels rely on.
static double nearestPixel(double v) {
    return std::floor(v + 0.5);
}

// The damage of a frame: the surface's kSize x kSize cells whose pixels are repainted. Cells do not
// overlap, so nothing is painted twice, and one walk of the tree clipped to all of them draws them.
struct DamageCells {
    static constexpr int kSize = 8;
    int width = 0, height = 0, cols = 0, rows = 0;
    std::vector<uint8_t> on;
    // Per cell row, the runs of marked cells as device pixel spans [x0, x1).
    std::vector<std::vector<std::pair<int, int>>> runs;
    Rectangle box;  // bounds of the marked cells

    void reset(int w, int h) {
        width = w, height = h;
        cols = (w + kSize - 1) / kSize;
        rows = (h + kSize - 1) / kSize;
        on.assign(size_t(cols) * size_t(rows), 0);
        runs.clear();
        box = {};
    }
    void markAll() { std::fill(on.begin(), on.end(), 1); }
    // Marks every cell `r` (device pixels) touches.
    void add(const Rectangle& r) {
        if (r.isEmpty()) return;
        const int c0 = pixelIndex(std::floor(r.x), 0, width) / kSize;
        const int r0 = pixelIndex(std::floor(r.y), 0, height) / kSize;
        const int c1 = (pixelIndex(std::ceil(r.right()), 0, width) + kSize - 1) / kSize;
        const int r1 = (pixelIndex(std::ceil(r.bottom()), 0, height) + kSize - 1) / kSize;
        for (int y = r0; y < r1; ++y)
            std::fill(on.begin() + long(y) * cols + c0, on.begin() + long(y) * cols + std::max(c0, c1), 1);
    }
    // Whether a marked cell overlaps `r` (once closed).
    bool touches(const Rectangle& r) const {
        if (!overlaps(r, box)) return false;
        const int c0 = pixelIndex(std::floor(r.x), 0, width) / kSize;
        const int r0 = pixelIndex(std::floor(r.y), 0, height) / kSize;
        const int c1 = (pixelIndex(std::ceil(r.right()), 0, width) + kSize - 1) / kSize;
        const int r1 = (pixelIndex(std::ceil(r.bottom()), 0, height) + kSize - 1) / kSize;
        // By the rows' runs (a few a row) rather than cell by cell.
        const int x0 = c0 * kSize, x1 = c1 * kSize;
        for (int y = r0; y < r1; ++y)
            for (const auto& [a, b] : runs[size_t(y)]) {
                if (a >= x1) break;
                if (b > x0) return true;
            }
        return false;
    }
    // Finds the runs and the bounds of what is marked; false when nothing is.
    bool close() {
        runs.assign(size_t(rows), {});
        bool any = false;
        int bx0 = width, by0 = height, bx1 = 0, by1 = 0;
        for (int y = 0; y < rows; ++y) {
            const uint8_t* row = on.data() + size_t(y) * size_t(cols);
            for (int x = 0; x < cols;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                int e = x;
                while (e < cols && row[e]) ++e;
                const int px0 = x * kSize, px1 = std::min(width, e * kSize);
                runs[size_t(y)].emplace_back(px0, px1);
                bx0 = std::min(bx0, px0), bx1 = std::max(bx1, px1);
                by0 = std::min(by0, y * kSize), by1 = std::min(height, (y + 1) * kSize);
                any = true;
                x = e;
            }
        }
        box = any ? Rectangle(bx0, by0, bx1 - bx0, by1 - by0) : Rectangle();
        return any;
    }
    // The marked cells as rectangles: each row's runs, a run joined with the one below it when
    // their spans are the same.
    std::vector<Rectangle> rectangles() const {
        std::vector<Rectangle> out;
        std::vector<size_t> open, next;  // rectangles ending at the row above, by index
        for (int y = 0; y < rows; ++y) {
            next.clear();
            const double top = y * kSize, h = std::min(height, (y + 1) * kSize) - top;
            for (const auto& [x0, x1] : runs[size_t(y)]) {
                size_t idx = out.size();
                for (size_t i : open)
                    if (out[i].x == x0 && out[i].right() == x1) idx = i;
                if (idx < out.size()) {
                    out[idx].height += h;
                } else {
                    out.emplace_back(x0, top, x1 - x0, h);
                }
                next.push_back(idx);
            }
            open.swap(next);
        }
        return out;
    }
    size_t count() const { return size_t(std::count(on.begin(), on.end(), uint8_t(1))); }
};

// Paints pictures straight into the pixels of the stage's frame, in its damage cells. Pictures are
// held back until something else is to draw on the frame (or the frame ends), then painted in their
// order, each only in the cells no later one of them covers with opaque pixels: what a cell shows
// under an opaque tile drawn over it is never blended only to be painted over.
struct FramePainter {
    cairo_surface_t* frame;
    unsigned char* data;
    int stride;
    const DamageCells* cells;
    const std::vector<Rectangle>* rectangles;  // the cells as rectangles (DamageCells::rectangles)
    struct Held {
        const TiledPicture* picture;
        int x, y;          // where its cut begins
        uint32_t opacity;  // 255, or the alpha of a constant mask (TiledPicture::opacityOf)
    };
    mutable std::vector<Held> held{};
    // Per cell, the last held picture wholly opaque over it (by index), valid where `coverPass` is the
    // present flush's.
    mutable std::vector<uint32_t> coverPass{}, cover{};
    mutable uint32_t pass = 0;
    // False when `cr` draws elsewhere (into a group).
    bool paint(cairo_t* cr, const TiledPicture& p, int x, int y, uint32_t opacity = 255) const;
    // Paints the held pictures.
    void flush() const;
    // Whether `p` with its cut beginning at (x, y) is opaque over the whole of cell (col, row).
    bool opaqueOver(const TiledPicture& p, int x, int y, int col, int row) const;
    // The same for the picture scaled (TiledPicture::compositeScaled), cut to the device area
    // `within`; into a group the frame draws (a colour change, a mask), its own pixels are painted.
    bool paintScaled(cairo_t* cr, const TiledPicture& p, double kx, double ky, double ox, double oy,
                     const Rectangle& within) const;
};

namespace {

bool gReusePictures = true;
bool gDrawDamage = true;
uint64_t gFrame = 1;  // grows with every frame of the stage and every other top-level drawing

// A rectangle in device space grown to whole pixels with a margin for anti-aliased edges and for
// pictures placed to the nearest pixel; empty for empty content.
Rectangle paintedArea(const Rectangle& local, const Matrix& m) {
    if (local.width <= 0 && local.height <= 0) return {};
    const Rectangle r = m.transformRect(local);
    const double x1 = std::floor(r.x) - 2, y1 = std::floor(r.y) - 2;
    const double x2 = std::ceil(r.right()) + 2, y2 = std::ceil(r.bottom()) + 2;
    return {x1, y1, x2 - x1, y2 - y1};
}

// An area that reaches every damage cell.
const Rectangle kAnywhere(-1e9, -1e9, 2e9, 2e9);

bool drawsNothing(const DisplayObject& o) {
    const ColorTransform& ct = o.colorTransform();
    return !o.visible() || o.isMask() || (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0);
}

// Records where each object of the stage is drawn in this frame and, given `out`, marks the device
// cells whose pixels may differ from the last frame: the old and the new area of everything that
// moved, changed colour, changed its own drawing, appeared or went away. Subtrees in which nothing
// changed and whose place on the device is the same are not entered.
struct DamageWalk {
    uint64_t since;
    Matrix globalToDevice;
    DamageCells* out;
    StageQuality quality;

    void add(const Rectangle& r) const {
        if (out) out->add(r);
    }

    // For an object painted from a kept picture in the last frame and again now (moved by whole
    // pixels, or shown with other pixels): marks only where the two paint differently. False when
    // that cannot be told (then its old and new areas are marked). Either way the frame leaves the
    // new picture on screen: it is noted as shown (painting notes what it really paints).
    bool addDifferences(DisplayObject& o, const Matrix& m) const {
        const TiledPicture* shown = nullptr;
        int sx = 0, sy = 0;
        const bool marked = addDifferences(o, m, shown, sx, sy);
        const uint64_t id = shown ? shown->id : 0;
        if (auto* bm = dynamic_cast<Bitmap*>(&o)) {
            bm->setShown(id, sx, sy);
        } else if (BitmapCache* c = o.bitmapCache().get()) {
            c->shownId = id, c->shownX = sx, c->shownY = sy;
        }
        return marked;
    }

    // Whether a picture whose cut begins at device pixel (x, y) has no pixel on the surface.
    bool offSurface(const TiledPicture& p, int x, int y) const {
        return x >= out->width || y >= out->height || x + p.width <= 0 || y + p.height <= 0;
    }

    bool addDifferences(DisplayObject& o, const Matrix& m, const TiledPicture*& shown, int& sx, int& sy) const {
        if (!out) return false;
        const TiledPicture* was = nullptr;
        const TiledPicture* now = nullptr;
        int wx = 0, wy = 0, x = 0, y = 0;
        if (const auto* bm = dynamic_cast<const Bitmap*>(&o)) {
            // The picture now first: a bitmap's own pixels changed in place are mapped anew under a new id.
            now = bm->keptPicture(m, quality, x, y);
            was = TiledPicture::byId(bm->shownPicture());
            wx = bm->shownX(), wy = bm->shownY();
        } else if (const BitmapCache* c = o.bitmapCache().get()) {
            // Only a picture that is painted as it stands: current, at this scale, made for the stage.
            if (!gReusePictures || !c->valid || c->quality != quality || o.lastChange() > c->drawnSerial ||
                !(c->a == m.a && c->b == m.b && c->c == m.c && c->d == m.d) || !(o.colorTransform().alphaOffset == 0))
                return false;
            if (!o.cacheAsBitmap() && (o.asContainer() || o.lastChange() > since)) return false;
            was = TiledPicture::byId(c->shownId);
            wx = c->shownX, wy = c->shownY;
            now = c->picture.surface ? &c->picture : nullptr;
            if (now) {
                const double px = nearestPixel(m.tx - c->fx) + c->ox + now->x,
                             py = nearestPixel(m.ty - c->fy) + c->oy + now->y;
                if (!(std::abs(px) < 1e9 && std::abs(py) < 1e9)) return false;
                x = int(px), y = int(py);
            }
        }
        if (now && offSurface(*now, x, y)) {
            // Nothing of it shows, as if painted: later frames compare with it (drawn off the
            // surface, it is never painted to be noted as shown). Nothing to mark if nothing showed.
            shown = now, sx = x, sy = y;
            if (was && offSurface(*was, wx, wy)) return true;
        }
        if (!was || !now || double(now->width + std::abs(x - wx)) * double(now->height + std::abs(y - wy)) > 1 << 20)
            return false;
        shown = now, sx = x, sy = y;
        for (const Rectangle& r : TiledPicture::differences(*was, *now, x - wx, y - wy))
            out->add(Rectangle(r.x + x, r.y + y, r.width, r.height));
        return true;
    }

    // A small group that only moved, drawing nothing of its own: its pieces are compared one by one,
    // as each would be moved alone (a group bobbing by fractions of a pixel mostly paints its kept
    // pictures where they were).
    static bool movedGroup(const DisplayObject& o, const DisplayObject::Drawn& d) {
        constexpr int kFewChildren = 8;
        const DisplayObjectContainer* c = o.asContainer();
        return c && d.valid && c->numChildren() <= kFewChildren && !o.mask() && !o.cacheAsBitmap() &&
               d.colour == o.colorTransform() && o.selfBounds().isEmpty();
    }

    // `covered`: an ancestor's whole old and new areas are already added.
    void visit(DisplayObject& o, const Matrix& parentToDevice, bool covered) {
        DisplayObject::Drawn& d = o.drawn();
        if (drawsNothing(o)) {
            if (d.valid && !covered) add(d.bounds);
            d.valid = false;
            return;
        }
        const Matrix m = Matrix::multiply(o.matrix(), parentToDevice);
        const std::shared_ptr<DisplayObject>& mask = o.mask();
        Matrix mm;
        if (mask) mm = Matrix::multiply(mask->concatenatedMatrix(), globalToDevice);
        const bool placed =
            d.valid && d.toDevice == m && d.colour == o.colorTransform() && (!mask || d.maskToDevice == mm);
        const bool maskChanged = mask && mask->lastChange() > since;
        if (placed && o.lastChange() <= since && !maskChanged) return;
        // A cached picture is painted as one piece; a mask clips the whole subtree.
        const bool whole = (!placed && !movedGroup(o, d)) || o.ownChange() > since || o.cacheAsBitmap() || maskChanged;
        if (whole && !covered && d.valid && !mask && d.colour == o.colorTransform()) {
            if (addDifferences(o, m)) covered = true;  // marked where it paints differently
        }
        // A picture of vector art is drawn where the damage lies as in a whole frame, so a bitmap
        // showing one repaints only where its old or new picture has ink (pixels resampled in part
        // of their area may differ by a level from the whole).
        auto* bitmap = dynamic_cast<Bitmap*>(&o);
        const bool byInk = bitmap && bitmap->bitmapData() && bitmap->bitmapData()->drawing();
        if (whole && !covered && d.valid)
            add(byInk ? inkArea(bitmap->drawnInk(), d.toDevice, d.colour, d.bounds) : d.bounds);
        Rectangle b = paintedArea(o.selfBounds(), m);
        if (DisplayObjectContainer* c = o.asContainer()) {
            const auto& kids = c->children();
            d.children.resize(kids.size());
            for (size_t i = 0; i < kids.size(); ++i) {
                DisplayObject& k = *kids[i];
                visit(k, m, covered || whole);
                const DisplayObject::Drawn& kd = k.drawn();
                if (kd.valid) b = b.unionRect(kd.bounds);
                // Drawn but of no recorded area (an empty leaf): never passed over.
                d.children[i] = kd.valid ? kd.bounds : drawsNothing(k) ? Rectangle() : kAnywhere;
            }
        }
        d.bounds = b;
        d.toDevice = m;
        d.maskToDevice = mm;
        d.colour = o.colorTransform();
        d.valid = !b.isEmpty() || o.asContainer();
        if (bitmap) {
            // A bitmap's picture swapped for another (an animation's frames) or changed.
            bitmap->setDrawnInk(bitmap->bitmapData() ? bitmap->bitmapData()->inkBounds() : Rectangle());
            if (whole && !covered) add(byInk ? inkArea(bitmap->drawnInk(), m, o.colorTransform(), b) : b);
            return;
        }
        if (whole && !covered) add(b);
    }

    // The device pixels a bitmap whose picture's ink is `ink` (its own space) can paint under `m`
    // within its area `bounds`: its ink with the reach of the filters that show it scaled (from
    // pixels or copies, a source pixel beside the ink is blended in). A colour offset adding alpha
    // shows the transparent pixels as well.
    static Rectangle inkArea(const Rectangle& ink, const Matrix& m, const ColorTransform& colour,
                             const Rectangle& bounds) {
        if (colour.alphaOffset > 0) return bounds;
        if (ink.isEmpty()) return {};
        constexpr double kReach = 2;
        return paintedArea(Rectangle(ink.x - kReach, ink.y - kReach, ink.width + 2 * kReach, ink.height + 2 * kReach),
                           m)
            .intersection(bounds);
    }
};

// A frame in which one large subtree (a panned view) moved by whole device pixels, its linear part
// and colours the same: its last pixels are moved by the offset inside the frame, and only what the
// move cannot give is marked. That is the strips it uncovers and leaves, what changed inside it (its
// descendants' records move with the pixels, so the damage walk compares them with their moved old
// places), and the old (moved) and new areas of everything else drawn there, over it or under it.
// What lies under it must then give each moved pixel the same colour as the pixel it came from: the
// stage colour, or one unchanged opaque rectangle of one colour under both areas, with everything
// drawn between that and the subtree marked as what is drawn over it. The ancestors must draw it
// plainly (no colour change, alpha, mask, cached picture or drawing of their own under it).
struct Scroll {
    DisplayObject* moved = nullptr;
    int dx = 0, dy = 0;
    Rectangle oldArea;   // the subtree's area in the last frame
    Rectangle from, to;  // the pixels moved and where they land, inside the window
    uint64_t since = 0;
    StageQuality quality = StageQuality::High;
    // Whole subtrees drawn over the moved one, and under it above the cover (or the stage colour).
    std::vector<DisplayObject*> over, under;
    DamageCells moves;          // the cells the move needs repainted
    std::vector<uint8_t> kept;  // cells whose pixels stay as they are, by cell

    // The largest subtree (an eighth of the window at least) that moved by whole pixels only, found
    // through the parts of the tree that changed without moving; none when the move cannot be used.
    static Scroll find(Stage& stage, const Matrix& toWindow, uint64_t since, int w, int h) {
        Scroll best;
        double bestArea = double(w) * h / 8;
        const Rectangle window(0, 0, w, h);
        for (const auto& k : stage.children()) best.search(*k, toWindow, since, window, bestArea);
        best.since = since;
        best.quality = stage.quality();
        if (!best.moved || !best.prepare(stage, toWindow, since, window)) return {};
        return best;
    }

    void search(DisplayObject& o, const Matrix& parentToDevice, uint64_t since, const Rectangle& window,
                double& bestArea) {
        const DisplayObject::Drawn& d = o.drawn();
        if (drawsNothing(o) || !d.valid) return;
        const Matrix m = Matrix::multiply(o.matrix(), parentToDevice);
        if (d.toDevice == m) {
            if (o.lastChange() <= since || o.mask() || o.cacheAsBitmap() || !o.colorTransform().isIdentity()) return;
            if (DisplayObjectContainer* c = o.asContainer()) {
                // A child's area lies within the one recorded for it: a child shown over no more
                // than the best area so far holds nothing larger and is passed over unread.
                const auto& kids = c->children();
                const bool byArea = d.children.size() == kids.size();
                for (size_t i = 0; i < kids.size(); ++i) {
                    if (byArea) {
                        const Rectangle shown = d.children[i].intersection(window);
                        if (shown.width * shown.height <= bestArea) continue;
                    }
                    search(*kids[i], m, since, window, bestArea);
                }
            }
            return;
        }
        const Matrix& was = d.toDevice;
        const double ox = m.tx - was.tx, oy = m.ty - was.ty;
        if (!(m.a == was.a && m.b == was.b && m.c == was.c && m.d == was.d) || o.mask() ||
            !(d.colour == o.colorTransform()) || !(std::abs(ox) < window.width && std::abs(oy) < window.height) ||
            ox != std::round(ox) || oy != std::round(oy) || was.tx + ox != m.tx || was.ty + oy != m.ty)
            return;
        const Rectangle shown = d.bounds.intersection(window);
        if (shown.width * shown.height <= bestArea) return;
        bestArea = shown.width * shown.height;
        moved = &o, dx = int(ox), dy = int(oy), oldArea = d.bounds;
    }

    // An unchanged opaque rectangle of one colour whose inside covers `area`.
    static bool covers(DisplayObject& x, const Matrix& parentToDevice, uint64_t since, const Rectangle& area) {
        const auto* shape = dynamic_cast<const Shape*>(&x);
        Rectangle r;
        if (!shape || drawsNothing(x) || x.lastChange() > since || !x.colorTransform().isIdentity() || x.mask() ||
            !shape->graphics().solidRect(r))
            return false;
        const Matrix m = Matrix::multiply(x.matrix(), parentToDevice);
        if (!x.drawn().valid || !(x.drawn().toDevice == m) || m.b != 0 || m.c != 0) return false;
        // Two pixels in from its edges: anti-aliasing, and a picture placed to the nearest pixel.
        const Rectangle in = m.transformRect(r);
        return in.x + 2 <= area.x && in.y + 2 <= area.y && in.right() - 2 >= area.right() &&
               in.bottom() - 2 >= area.bottom();
    }

    bool prepare(Stage& stage, const Matrix& toWindow, uint64_t since, const Rectangle& window) {
        to = Rectangle(oldArea.x + dx, oldArea.y + dy, oldArea.width, oldArea.height).intersection(window);
        to = to.intersection(Rectangle(dx, dy, window.width, window.height));
        if (to.isEmpty()) return false;
        from = Rectangle(to.x - dx, to.y - dy, to.width, to.height);
        const Rectangle both = from.unionRect(to);
        bool covered = false;
        for (DisplayObject* o = moved; o != &stage;) {
            DisplayObjectContainer* parent = o->parent();
            if (!parent) return false;
            const auto& kids = parent->children();
            const int at = parent->getChildIndex(o);
            const Matrix parentToDevice = parent == &stage ? toWindow : parent->drawn().toDevice;
            for (size_t i = size_t(at) + 1; i < kids.size(); ++i) over.push_back(kids[i].get());
            for (int i = at - 1; i >= 0 && !covered; --i) {
                if (covers(*kids[size_t(i)], parentToDevice, since, both))
                    covered = true;
                else
                    under.push_back(kids[size_t(i)].get());
            }
            if (!covered && parent != &stage && !parent->selfBounds().isEmpty()) return false;
            o = parent;
        }
        return true;
    }

    // Moves the pixels of `from` to `to`, but for the kept cells and those `repainted` marks (the
    // frame paints them whole; leaving a pixel unwritten never changes what another move reads).
    void movePixels(cairo_surface_t* target, const DamageCells& repainted) const {
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        const int x0 = int(to.x), x1 = int(to.right()), y0 = int(to.y), h = int(to.height);
        constexpr int kSize = DamageCells::kSize;
        std::vector<std::pair<int, int>> spans;
        for (int i = 0; i < h; ++i) {
            // Rows and spans are moved in the order that reads each source before it is written.
            const int y = dy > 0 ? y0 + h - 1 - i : y0 + i;
            if (i == 0 || (y + (dy > 0 ? 1 : 0)) % kSize == 0) {
                spans.clear();
                const uint8_t* row = kept.data() + size_t(y / kSize) * size_t(moves.cols);
                const uint8_t* painted = repainted.on.data() + size_t(y / kSize) * size_t(moves.cols);
                for (int x = x0; x < x1;) {
                    const int end = std::min(x1, (x / kSize + 1) * kSize);
                    if (!row[x / kSize] && !painted[x / kSize]) {
                        if (!spans.empty() && spans.back().second == x)
                            spans.back().second = end;
                        else
                            spans.emplace_back(x, end);
                    }
                    x = end;
                }
                if (dx > 0) std::reverse(spans.begin(), spans.end());
            }
            for (const auto& [a, b] : spans)
                std::memmove(data + size_t(y) * stride + size_t(a) * 4,
                             data + size_t(y - dy) * stride + size_t(a - dx) * 4, size_t(b - a) * 4);
        }
        cairo_surface_mark_dirty(target);
    }

    // The records of the moved subtree as if the last frame had drawn it at its new place. What the
    // last frame did not draw keeps its records: when it shows again its whole area is marked.
    void moveRecords(DisplayObject& root) const {
        // Breadth first: a pan moves thousands of records lying apart in memory, and each object
        // is asked for when it is queued, so that it has arrived by the time its turn comes.
        std::vector<DisplayObject*> queue{&root};
        for (size_t i = 0; i < queue.size(); ++i) {
            DisplayObject& o = *queue[i];
            DisplayObject::Drawn& d = o.drawn();
            if (!d.valid) continue;
            d.bounds.x += dx, d.bounds.y += dy;
            d.toDevice.tx += dx, d.toDevice.ty += dy;
            for (Rectangle& r : d.children)
                if (!r.isEmpty() && r.width < kAnywhere.width) r.x += dx, r.y += dy;
            if (BitmapCache* c = o.bitmapCache().get()) c->shownX += dx, c->shownY += dy;
            if (DisplayObjectContainer* c = o.asContainer()) {
                for (const auto& k : c->children()) {
#if defined(__GNUC__)
                    __builtin_prefetch(k.get());
                    __builtin_prefetch(&k->drawn().bounds, 1);
                    __builtin_prefetch(&k->drawn().valid, 1);
#endif
                    queue.push_back(k.get());
                }
            } else if (auto* bm = dynamic_cast<Bitmap*>(&o); bm && bm->shownPicture()) {
                bm->setShown(bm->shownPicture(), bm->shownX() + dx, bm->shownY() + dy);
            }
        }
    }

    // Marks in `to` the areas `o`'s subtree recorded (moved by the offset, for the last frame),
    // piece by piece down to what paints as one.
    void markAreas(DisplayObject& o, bool last) {
        const DisplayObject::Drawn& d = o.drawn();
        if (!d.valid) return;
        const DisplayObjectContainer* c = o.asContainer();
        if (c && c->numChildren() > 0 && !o.cacheAsBitmap() && !o.mask() && o.selfBounds().isEmpty()) {
            for (const auto& k : c->children()) markAreas(*k, last);
            return;
        }
        const Rectangle r =
            last ? Rectangle(d.bounds.x + dx, d.bounds.y + dy, d.bounds.width, d.bounds.height) : d.bounds;
        int x = 0, y = 0;
        if (const TiledPicture* p = shownPicture(o, last, x, y)) {
            markTiles(*p, last ? x + dx : x, last ? y + dy : y, r.intersection(to));
            return;
        }
        moves.add(r.intersection(to));
    }

    // The picture `o` (painted as one piece) showed in the last frame (`last`, asked before the
    // damage walk) or shows in this one where it showed it, and where its cut begins; null when that
    // cannot be told. Nothing paints outside the picture's pixels.
    const TiledPicture* shownPicture(DisplayObject& o, bool last, int& x, int& y) const {
        const ColorTransform& ct = last ? o.drawn().colour : o.colorTransform();
        if ((o.asContainer() && !o.cacheAsBitmap()) || o.mask() || ct.alphaOffset != 0) return nullptr;
        if (const auto* bm = dynamic_cast<const Bitmap*>(&o)) {
            if (!bm->shownPicture()) return nullptr;
            x = bm->shownX(), y = bm->shownY();
            if (last) return TiledPicture::byId(bm->shownPicture());
            int px = 0, py = 0;
            const TiledPicture* p =
                o.lastChange() <= since ? bm->keptPicture(o.drawn().toDevice, quality, px, py) : nullptr;
            return p && p->id == bm->shownPicture() && px == x && py == y ? p : nullptr;
        }
        const BitmapCache* c = o.bitmapCache().get();
        if (!c || !c->shownId) return nullptr;
        x = c->shownX, y = c->shownY;
        if (last) return TiledPicture::byId(c->shownId);
        return showsAgain(o, *c) ? &c->picture : nullptr;
    }

    // Whether `o` shows its cached picture in this frame as and where the last frame showed it.
    bool showsAgain(DisplayObject& o, const BitmapCache& c) const {
        if (!c.valid || !c.picture.surface || c.shownId != c.picture.id || o.lastChange() > c.drawnSerial ||
            o.lastChange() > since || c.quality != quality)
            return false;
        const Matrix& m = o.drawn().toDevice;
        if (!(c.a == m.a && c.b == m.b && c.c == m.c && c.d == m.d)) return false;
        const TiledPicture& p = c.picture;
        const double px = nearestPixel(m.tx - c.fx) + c.ox + p.x, py = nearestPixel(m.ty - c.fy) + c.oy + p.y;
        return px == c.shownX && py == c.shownY;
    }

    // Marks, within `within`, the cells under the tiles of `p` (its cut beginning at device pixel
    // (x, y)) that are not empty: where it is transparent the moved pixels show what lies under it.
    void markTiles(const TiledPicture& p, int x, int y, const Rectangle& within) {
        constexpr int kTile = TiledPicture::kTile;
        for (int ty = 0; ty < p.tilesY; ++ty) {
            const uint8_t* row = p.tiles.data() + size_t(ty) * size_t(p.tilesX);
            const int y0 = y + ty * kTile, y1 = y + std::min(p.height, (ty + 1) * kTile);
            for (int tx = 0; tx < p.tilesX;) {
                if (row[tx] == TiledPicture::kEmpty) {
                    ++tx;
                    continue;
                }
                int e = tx;
                while (e < p.tilesX && row[e] != TiledPicture::kEmpty) ++e;
                const int x0 = x + tx * kTile, x1 = x + std::min(p.width, e * kTile);
                moves.add(Rectangle(x0, y0, x1 - x0, y1 - y0).intersection(within));
                tx = e;
            }
        }
    }

    // Before the damage walk: what the last frame drew there besides the subtree, moved with it.
    // Then moves the subtree's records.
    void markLast(const std::vector<Rectangle>& left, int w, int h) {
        moves.reset(w, h);
        for (DisplayObject* o : over) markAreas(*o, true);
        for (DisplayObject* o : under) markAreas(*o, true);
        for (const Rectangle& r : left) moves.add(Rectangle(r.x + dx, r.y + dy, r.width, r.height).intersection(to));
        moveRecords(*moved);
    }

    // After it: what this frame draws there besides the subtree, and the strips the move uncovered
    // or left. Cells wholly under an unchanged opaque picture drawn over the subtree keep their
    // pixels (nothing under it shows), so they are neither moved nor marked for the move.
    void markNow(DamageCells& cells, const Rectangle& window) {
        for (DisplayObject* o : over) markAreas(*o, false);
        for (DisplayObject* o : under) markAreas(*o, false);
        for (const Rectangle& r : {oldArea.intersection(window), moved->drawn().bounds.intersection(window)})
            for (const Rectangle& part : outside(r, to)) moves.add(part);
        kept.assign(moves.on.size(), 0);
        for (DisplayObject* o : over) keepUnder(*o);
        for (size_t i = 0; i < moves.on.size(); ++i)
            if (moves.on[i] && !kept[i]) cells.on[i] = 1;
    }

    // Notes the cells wholly under opaque tiles of a picture that `o` (drawn with no alpha, colour
    // change or mask above it) showed in the last frame and shows again, at the same place.
    void keepUnder(DisplayObject& o) {
        const DisplayObject::Drawn& d = o.drawn();
        if (!d.valid || o.mask()) return;
        const ColorTransform& ct = o.colorTransform();
        if (const DisplayObjectContainer* c = o.asContainer(); c && !o.cacheAsBitmap()) {
            if (!ct.isIdentity()) return;
            for (const auto& k : c->children()) keepUnder(*k);
            return;
        }
        const BitmapCache* c = o.bitmapCache().get();
        if (!c || !showsAgain(o, *c) || ct.alphaMultiplier != 1 || ct.alphaOffset != 0) return;
        const TiledPicture& p = c->picture;
        constexpr int kSize = DamageCells::kSize;
        const int sx = c->shownX, sy = c->shownY;
        for (int row = std::max(0, sy / kSize); row < moves.rows; ++row) {
            const int y0 = row * kSize, y1 = std::min(moves.height, y0 + kSize);
            if (y0 < sy) continue;
            if (y1 > sy + p.height) break;
            for (int col = std::max(0, sx / kSize); col < moves.cols; ++col) {
                const int x0 = col * kSize, x1 = std::min(moves.width, x0 + kSize);
                if (x0 < sx) continue;
                if (x1 > sx + p.width) break;
                bool opaque = true;
                constexpr int kTile = TiledPicture::kTile;
                for (int ty = (y0 - sy) / kTile; opaque && ty <= (y1 - 1 - sy) / kTile; ++ty)
                    for (int tx = (x0 - sx) / kTile; opaque && tx <= (x1 - 1 - sx) / kTile; ++tx) {
                        const uint8_t kind = p.tiles[size_t(ty) * size_t(p.tilesX) + size_t(tx)];
                        opaque = kind == TiledPicture::kOpaque || kind == TiledPicture::kSolid;
                    }
                if (opaque) kept[size_t(row) * size_t(moves.cols) + size_t(col)] = 1;
            }
        }
    }

    // Marks the moved pixels as shown.
    void markShown(DamageCells& cells) const {
        DamageCells all;
        all.reset(cells.width, cells.height);
        all.add(to);
        for (size_t i = 0; i < all.on.size(); ++i)
            if (all.on[i] && !kept[i]) cells.on[i] = 1;
    }

    // `r` without `hole`: up to four rectangles.
    static std::vector<Rectangle> outside(const Rectangle& r, const Rectangle& hole) {
        const Rectangle in = r.intersection(hole);
        if (in.isEmpty()) return {r};
        std::vector<Rectangle> out;
        if (in.y > r.y) out.emplace_back(r.x, r.y, r.width, in.y - r.y);
        if (in.bottom() < r.bottom()) out.emplace_back(r.x, in.bottom(), r.width, r.bottom() - in.bottom());
        if (in.x > r.x) out.emplace_back(r.x, in.y, in.x - r.x, in.height);
        if (in.right() < r.right()) out.emplace_back(in.right(), in.y, r.right() - in.right(), in.height);
        return out;
    }
};

struct Pass {
    cairo_t* cr;
    Matrix globalToDevice;
    StageQuality quality;
    double deviceScale;
    Rectangle clip;
    // Largest cached picture, in pixels: beyond it the subtree is drawn directly.
    double cacheLimit = 4096.0 * 4096.0;
    // The object drawn into its own cached picture by this pass (drawn directly, not from the cache).
    const DisplayObject* cacheRoot = nullptr;
    // Where bitmaps note the pictures they show while a cached picture is drawn.
    UsedPictures* pictures = nullptr;
    // The stage's frame: subtrees whose recorded area (DisplayObject::Drawn) misses the clip are skipped.
    bool cull = false;
    // The stage's frames keep vector shapes and texts as pictures, as cacheAsBitmap subtrees are kept.
    bool pictureLeaves = false;
    // The stage's frame: its pixels and its damage, for painting pictures straight into it.
    const FramePainter* painter = nullptr;
    // Device areas to repaint in this frame beyond its damage (whole objects whose pictures were made
    // again after the budget let them go, so that no old pixels of them stay beside new ones).
    std::vector<Rectangle>* grown = nullptr;

    // A shape or a text drawn on the stage (not inside a cached picture): drawn once per scale.
    bool keepsOwnPicture(const DisplayObject& o) const {
        return pictureLeaves && !pictures && !o.asContainer() && !dynamic_cast<const Bitmap*>(&o);
    }

    // Whether the device area `r` is drawn by this pass.
    bool reaches(const Rectangle& r) const {
        if (!overlaps(r, clip)) return false;
        return !painter || painter->cells->touches(r);
    }

    void draw(DisplayObject& o, const Matrix& parentToDevice, double parentAlpha) {
        if (!o.visible() || o.isMask()) return;
        if (cull) {
            const DisplayObject::Drawn& d = o.drawn();
            if (d.valid && !reaches(d.bounds)) return;
        }
        drawWith(o, Matrix::multiply(o.matrix(), parentToDevice), parentAlpha, o.colorTransform());
    }

    void drawWith(DisplayObject& o, const Matrix& m, double parentAlpha, const ColorTransform& ct) {
        if (gReusePictures && (o.cacheAsBitmap() || keepsOwnPicture(o)) && &o != cacheRoot && !o.mask() &&
            ct.alphaOffset == 0 && drawCached(o, m, parentAlpha, ct))
            return;
        const DisplayObjectContainer* c = o.asContainer();
        const bool leaf = !c || c->numChildren() == 0;
        const bool colorGroup = !ct.colorIsIdentity() && !(leaf && o.appliesColorTransform());
        if (o.mask() || colorGroup) {
            drawGroup(o, m, parentAlpha, ct, colorGroup);
            return;
        }
        if (ct.colorIsIdentity()) {
            const double a = parentAlpha * ct.alphaMultiplier;
            if (a <= 0) return;
            drawContent(o, m, a, ColorTransform());
        } else {  // a leaf that applies its own colour transform
            if (parentAlpha <= 0 || (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0)) return;
            drawContent(o, m, parentAlpha, ct);
        }
    }

    // A transform cairo can draw with: finite, invertible and within a scale no screen shows
    // (beyond it cairo's context falls into an error state, drawing nothing more and leaking).
    // An area scale below kArea shows nothing a pixel could hold, and cairo's fonts fail under such
    // nearly singular transforms (leaving their scaled fonts behind), so those are skipped as well.
    static bool drawable(const Matrix& m) {
        constexpr double kScale = 1e4, kShift = 1e9, kArea = 1e-12;
        return std::fabs(m.a) <= kScale && std::fabs(m.b) <= kScale && std::fabs(m.c) <= kScale &&
               std::fabs(m.d) <= kScale && std::fabs(m.tx) <= kShift && std::fabs(m.ty) <= kShift && m.invertible() &&
               std::fabs(m.a * m.d - m.b * m.c) >= kArea;
    }

    void drawContent(DisplayObject& o, const Matrix& m, double alpha, const ColorTransform& ct) {
        const Rectangle sb = o.selfBounds();
        if ((sb.isEmpty() || m.transformRect(sb).intersects(clip)) && drawable(m)) {
            const cairo_matrix_t cm = m.toCairo();
            cairo_set_matrix(cr, &cm);
            RenderContext ctx;
            ctx.cr = cr;
            ctx.alpha = alpha;
            ctx.colorTransform = ct;
            ctx.quality = quality;
            ctx.deviceScale = deviceScale;
            ctx.deviceClip = clip;
            ctx.usedPictures = pictures;
            ctx.reusePictures = gReusePictures;
            ctx.painter = painter;
            // A bitmap's pictures are held with the others; it paints the rest of what it draws itself.
            if (painter && !sb.isEmpty() && !dynamic_cast<const Bitmap*>(&o)) painter->flush();
            o.renderSelf(cr, ctx);
        }
        if (DisplayObjectContainer* c = o.asContainer()) {
            // Index loop: children are not added or removed while drawing.
            const auto& kids = c->children();
            // The areas this frame's walk recorded pass over children away from the damage.
            const std::vector<Rectangle>& areas = o.drawn().children;
            const bool byArea = cull && areas.size() == kids.size();
            for (size_t i = 0; i < kids.size(); ++i)
                if (!byArea || reaches(areas[i])) draw(*kids[i], m, alpha);
        }
    }

    static bool picturesCurrent(const BitmapCache& c) {
        for (const auto& [pic, version] : c.pictures) {
            if (pic->version() != version) return false;
        }
        return true;
    }

    // Draws `o` from its cached picture, making or refreshing the picture first when needed; false
    // when the subtree is to be drawn directly this time (a scale seen for the first time with no
    // picture to show meanwhile, too large).
    bool drawCached(DisplayObject& o, const Matrix& m, double parentAlpha, const ColorTransform& ct) {
        const double paintAlpha = parentAlpha * ct.alphaMultiplier;
        if (paintAlpha <= 0) return true;
        std::unique_ptr<BitmapCache>& slot = o.bitmapCache();
        if (!slot) slot = std::make_unique<BitmapCache>();
        BitmapCache& c = *slot;
        ColorTransform colour = ct;
        colour.alphaMultiplier = 1;
        // The renderer's own mark to come back to the object is no change of its content.
        const bool current = (o.lastChange() <= c.drawnSerial || o.lastChange() == c.markSerial) &&
                             c.colour == colour && c.quality == quality && picturesCurrent(c);
        const bool sameLinear = c.valid && c.a == m.a && c.b == m.b && c.c == m.c && c.d == m.d;
        if (!(sameLinear && current)) {
            bool remade = false;
            if (!sameLinear) {
                const bool sameScale = c.seen && c.sa == m.a && c.sb == m.b && c.sc == m.c && c.sd == m.d;
                if (!sameScale) {
                    c.seen = true;
                    c.sa = m.a, c.sb = m.b, c.sc = m.c, c.sd = m.d;
                    c.seenFrame = gFrame;
                }
                if (c.seenFrame == gFrame) {
                    // A scale that may keep changing (a zoom): this frame shows the picture at hand
                    // scaled, or the subtree drawn directly; a later frame at the same scale makes the
                    // picture and shows it.
                    const bool scaled = c.valid && current && !cacheRoot && paintScaled(o, m, c, paintAlpha);
                    if (painter) c.shownId = 0;
                    if (!cacheRoot) {
                        o.contentChanged();
                        c.markSerial = o.lastChange();
                    }
                    return scaled;
                }
                // The same scale as before without a picture: the budget let it go.
                remade = c.drawnSerial != 0;
            }
            // Nothing is cached for what lies outside the area being drawn.
            const Rectangle area = paintedArea(o.transformedBounds(m), Matrix());
            if (!reaches(area)) return true;
            if (!redrawCache(o, m, c, colour)) {
                if (painter) c.shownId = 0;
                return false;
            }
            if (remade && grown) grown->push_back(area);
        }
        c.usedFrame = gFrame;
        if (pictures) pictures->insert(pictures->end(), c.pictures.begin(), c.pictures.end());
        const TiledPicture& p = c.picture;
        if (!p.surface) return true;
        if (!(std::fabs(m.tx) < 1e9 && std::fabs(m.ty) < 1e9)) return true;  // far off any surface
        const int x = int(nearestPixel(m.tx - c.fx)) + c.ox + p.x, y = int(nearestPixel(m.ty - c.fy)) + c.oy + p.y;
        if (!Rectangle(x, y, p.width, p.height).intersects(clip)) return true;
        paintPicture(cr, painter, p, x, y, paintAlpha);
        if (painter) c.shownId = p.id, c.shownX = x, c.shownY = y;
        return true;
    }

    // Paints the picture made at another scale with the object's present transform, resampled.
    bool paintScaled(DisplayObject& o, const Matrix& m, BitmapCache& c, double alpha) {
        const TiledPicture& p = c.picture;
        if (!p.surface) return true;
        // What the damage walk records as the object's area (its pixels cut to it).
        const Rectangle area = paintedArea(o.transformedBounds(m), Matrix());
        if (!area.intersects(clip)) return true;
        // The picture's pixels in the object's space: its linear part, its phase, its origin and cut.
        const Matrix toPicture(c.a, c.b, c.c, c.d, c.fx - c.ox - p.x + p.sx, c.fy - c.oy - p.y + p.sy);
        const double det = c.a * c.d - c.b * c.c;
        if (!(std::abs(det) > 1e-12)) return false;
        const Matrix fromPicture = Matrix::multiply(toPicture.inverted(), m);
        // Unrotated, it is painted to the nearest pixel straight into the frame: a scale that keeps
        // changing shows each picture once or twice, so what counts is the cost, not the filter.
        if (alpha >= 1 && fromPicture.b == 0 && fromPicture.c == 0 &&
            paintPictureScaled(cr, painter, p, fromPicture.a, fromPicture.d, fromPicture.tx + fromPicture.a * p.sx,
                               fromPicture.ty + fromPicture.d * p.sy,
                               o.drawn().valid ? area.intersection(o.drawn().bounds) : area)) {
            c.usedFrame = gFrame;
            return true;
        }
        if (painter) painter->flush();
        cairo_save(cr);
        const cairo_matrix_t cm = fromPicture.toCairo();
        cairo_set_matrix(cr, &cm);
        cairo_set_source_surface(cr, p.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_rectangle(cr, p.sx, p.sy, p.width, p.height);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        c.usedFrame = gFrame;
        return true;
    }

    bool redrawCache(DisplayObject& o, const Matrix& m, BitmapCache& c, const ColorTransform& colour) {
        const double ix = std::floor(m.tx), iy = std::floor(m.ty);
        Matrix phase = m;
        phase.tx = m.tx - ix;
        phase.ty = m.ty - iy;
        const Rectangle db = o.transformedBounds(phase);
        int ox = 0, oy = 0, w = 0, h = 0;
        if (db.width > 0 || db.height > 0) {
            if (!(db.x > -8192 && db.y > -8192 && db.right() < 8192 && db.bottom() < 8192)) return false;
            ox = int(std::floor(db.x)) - 1;
            oy = int(std::floor(db.y)) - 1;
            w = int(std::ceil(db.right())) + 1 - ox;
            h = int(std::ceil(db.bottom())) + 1 - oy;
            if (double(w) * h > cacheLimit || w > 8192 || h > 8192) return false;
        }
        c.picture.clear();
        c.pictures.clear();
        if (w > 0 && h > 0) {
            c.usedFrame = gFrame;
            if (!KeptPicture::makeRoom(size_t(w) * size_t(h))) {
                c.valid = false;
                return false;
            }
            cairo_surface_t* s = TiledPicture::canvas(w, h);
            cairo_t* ccr = cairo_create(s);
            const Matrix shift(1, 0, 0, 1, -(ix + ox), -(iy + oy));
            Pass sub{ccr, Matrix::multiply(globalToDevice, shift), quality, deviceScale, Rectangle(0, 0, w, h)};
            sub.cacheLimit = cacheLimit;
            sub.cacheRoot = &o;
            sub.pictures = &c.pictures;
            Matrix local = phase;
            local.tx -= ox;
            local.ty -= oy;
            sub.drawWith(o, local, 1, colour);
            cairo_destroy(ccr);
            c.picture.adopt(s);
        }
        c.valid = true;
        c.a = m.a, c.b = m.b, c.c = m.c, c.d = m.d;
        c.fx = phase.tx;
        c.fy = phase.ty;
        c.ox = ox;
        c.oy = oy;
        c.quality = quality;
        c.colour = colour;
        c.drawnSerial = DisplayObject::changeSerial();
        ++c.draws;
        return true;
    }

    // The subtree's device bounds, grown to whole pixels and cut to the clip.
    Rectangle deviceBounds(const DisplayObject& o, const Matrix& m) const {
        const Rectangle db = o.transformedBounds(m);
        if (db.width <= 0 && db.height <= 0) return {};
        const double x1 = std::floor(db.x) - 1, y1 = std::floor(db.y) - 1;
        const double x2 = std::ceil(db.right()) + 1, y2 = std::ceil(db.bottom()) + 1;
        return Rectangle(x1, y1, x2 - x1, y2 - y1).intersection(clip);
    }

    void drawGroup(DisplayObject& o, const Matrix& m, double parentAlpha, const ColorTransform& ct, bool colorGroup) {
        const double paintAlpha = colorGroup ? parentAlpha : parentAlpha * ct.alphaMultiplier;
        if (paintAlpha <= 0 && ct.alphaOffset <= 0) return;
        const Rectangle area = deviceBounds(o, m);
        if (area.isEmpty()) return;
        if (painter) painter->flush();
        const Rectangle savedClip = clip;
        clip = area;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        cairo_clip(cr);
        cairo_push_group(cr);
        drawContent(o, m, 1, ColorTransform());
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (colorGroup) {
            cairo_surface_t* s = nullptr;
            if (cairo_pattern_get_surface(content, &s) == CAIRO_STATUS_SUCCESS) applyTransform(s, ct);
        }
        cairo_identity_matrix(cr);
        cairo_set_source(cr, content);
        if (const std::shared_ptr<DisplayObject>& mk = o.mask()) {
            cairo_push_group(cr);
            const Matrix mm = Matrix::multiply(mk->concatenatedMatrix(), globalToDevice);
            const bool wasCulling = cull;
            cull = false;  // the mask's subtree is not drawn on the stage, so it has no recorded area
            drawContent(*mk, mm, 1, ColorTransform());
            cull = wasCulling;
            cairo_pattern_t* maskPattern = cairo_pop_group(cr);
            cairo_identity_matrix(cr);
            if (paintAlpha < 1) {
                cairo_push_group(cr);
                cairo_set_source(cr, content);
                cairo_mask(cr, maskPattern);
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, paintAlpha);
            } else {
                cairo_mask(cr, maskPattern);
            }
            cairo_pattern_destroy(maskPattern);
        } else if (paintAlpha < 1) {
            cairo_paint_with_alpha(cr, paintAlpha);
        } else {
            cairo_paint(cr);
        }
        cairo_pattern_destroy(content);
        cairo_restore(cr);
        clip = savedClip;
    }

    static void applyTransform(cairo_surface_t* s, const ColorTransform& ct) {
        if (cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) Renderer::applyColorTransform(s, ct, 1);
    }
};

}  // namespace

namespace {

void beginFrame() {
    ++gFrame;
    KeptPicture::setFrame(gFrame);
}

// The first object under `o` that draws anything of its own, plainly (no alpha, colour change or
// mask on the way), and its device matrix; null when something else would be drawn first or
// `none` when nothing under `o` draws.
DisplayObject* firstDrawn(DisplayObject& o, const Matrix& toDevice, Matrix& m, bool& none) {
    none = false;
    const DisplayObjectContainer* c = o.asContainer();
    if (!c || o.cacheAsBitmap() || !o.selfBounds().isEmpty()) {
        m = toDevice;
        return &o;
    }
    for (const auto& k : c->children()) {
        if (drawsNothing(*k)) continue;
        if (k->mask() || !k->colorTransform().isIdentity()) return nullptr;
        bool empty = false;
        DisplayObject* first = firstDrawn(*k, Matrix::multiply(k->matrix(), toDevice), m, empty);
        if (!empty) return first;
    }
    none = true;
    return nullptr;
}

// Whether the first thing the stage draws is an opaque rectangle of one colour over all of `box`
// (device pixels), painted at its own scale: the stage colour under it is then never seen.
bool backdropCovers(Stage& stage, const Matrix& toWindow, const Rectangle& box) {
    Matrix m;
    bool none = false;
    DisplayObject* o = stage.numChildren() ? firstDrawn(stage, toWindow, m, none) : nullptr;
    const auto* shape = dynamic_cast<const Shape*>(o);
    Rectangle r;
    if (!shape || !shape->graphics().solidRect(r) || m.b != 0 || m.c != 0) return false;
    // A picture kept at another scale would be shown resampled, its soft edges enlarged.
    if (const BitmapCache* c = o->bitmapCache().get();
        c && c->valid && !(c->a == m.a && c->b == m.b && c->c == m.c && c->d == m.d))
        return false;
    // Two pixels in from its edges: anti-aliasing, and a picture placed to the nearest pixel.
    const Rectangle in = m.transformRect(r);
    return in.x + 2 <= box.x && in.y + 2 <= box.y && in.right() - 2 >= box.right() && in.bottom() - 2 >= box.bottom();
}

// Paints the cells of the window: background colour, then the display list; `cull` skips subtrees
// by the areas recorded for this frame.
void paintStage(Stage& stage, cairo_t* cr, const DamageCells& cells, bool cull, std::vector<Rectangle>* grown) {
    const uint32_t bg = stage.color();
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_save(cr);
    const std::vector<Rectangle> rects = cells.rectangles();
    for (const Rectangle& r : rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    const Matrix toWindow = stage.stageToWindow();
    if (!backdropCovers(stage, toWindow, cells.box)) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        // Pictures are painted straight into the pixels: cairo must not take a new surface for a
        // clear one (over which it would copy, not blend, what it draws itself).
        cairo_surface_mark_dirty(target);
    }
    Pass pass{cr, toWindow, stage.quality(), stage.deviceScale(), cells.box};
    const double w = stage.fullScreenWidth(), h = stage.fullScreenHeight();
    pass.cacheLimit = std::max(4 * w * h, double(1 << 20));
    pass.cull = cull;
    pass.pictureLeaves = true;
    cairo_surface_flush(target);
    FramePainter painter{target, cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target), &cells,
                         &rects};
    if (painter.data) pass.painter = &painter;
    pass.grown = grown;
    TiledPicture::beforeClear = [](void* with, const TiledPicture& p) {
        const FramePainter& painter = *static_cast<const FramePainter*>(with);
        for (const FramePainter::Held& h : painter.held)
            if (h.picture == &p) return painter.flush();
    };
    TiledPicture::beforeClearWith = &painter;
    const auto& kids = stage.children();
    for (size_t i = 0; i < kids.size(); ++i) pass.draw(*kids[i], toWindow, 1);
    painter.flush();
    TiledPicture::beforeClear = nullptr;
    TiledPicture::beforeClearWith = nullptr;
    cairo_restore(cr);
    cairo_surface_mark_dirty(target);
}

// Paints the whole window in the present frame.
void paintWhole(Stage& stage, cairo_surface_t* target) {
    cairo_t* cr = cairo_create(target);
    DamageCells cells;
    cells.reset(cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    cells.markAll();
    if (cells.close()) paintStage(stage, cr, cells, false, nullptr);
    cairo_destroy(cr);
}

}  // namespace

bool FramePainter::paint(cairo_t* cr, const TiledPicture& p, int x, int y, uint32_t opacity) const {
    if (cairo_get_group_target(cr) != frame) return false;
    if (!p.surface || x >= cells->width || y >= cells->height || x + p.width <= 0 || y + p.height <= 0) return true;
    held.push_back({&p, x, y, opacity});
    return true;
}

bool FramePainter::opaqueOver(const TiledPicture& p, int x, int y, int col, int row) const {
    constexpr int kSize = DamageCells::kSize, kTile = TiledPicture::kTile;
    const int x0 = col * kSize, y0 = row * kSize;
    const int x1 = std::min(cells->width, x0 + kSize), y1 = std::min(cells->height, y0 + kSize);
    if (x0 < x || y0 < y || x1 > x + p.width || y1 > y + p.height) return false;
    for (int ty = (y0 - y) / kTile; ty <= (y1 - 1 - y) / kTile; ++ty)
        for (int tx = (x0 - x) / kTile; tx <= (x1 - 1 - x) / kTile; ++tx) {
            const uint8_t kind = p.tiles[size_t(ty) * size_t(p.tilesX) + size_t(tx)];
            if (kind != TiledPicture::kOpaque && kind != TiledPicture::kSolid) return false;
        }
    return true;
}

void FramePainter::flush() const {
    if (held.empty()) return;
    constexpr int kSize = DamageCells::kSize;
    const size_t n = size_t(cells->cols) * size_t(cells->rows);
    if (coverPass.size() != n) coverPass.assign(n, 0), cover.assign(n, 0), pass = 0;
    ++pass;
    // The cells of `h` in the damage: f(row, first column, end column) for each run it meets.
    auto eachRun = [&](const Held& h, auto&& f) {
        const int r0 = std::max(0, h.y) / kSize, r1 = std::min(cells->height, h.y + h.picture->height);
        for (int r = r0; r * kSize < r1; ++r)
            for (const auto& [x0, x1] : cells->runs[size_t(r)]) {
                if (x1 <= h.x) continue;
                if (x0 >= h.x + h.picture->width) break;
                f(r, std::max(x0, h.x) / kSize, (std::min(x1, h.x + h.picture->width) + kSize - 1) / kSize, x0, x1);
            }
    };
    bool covered = false;
    for (size_t i = 0; i + 1 < held.size(); ++i) {
        const Held& h = held[i + 1];
        if (h.opacity < 255) continue;
        eachRun(h, [&](int r, int c0, int c1, int, int) {
            for (int c = c0; c < c1; ++c)
                if (opaqueOver(*h.picture, h.x, h.y, c, r)) {
                    const size_t cell = size_t(r) * size_t(cells->cols) + size_t(c);
                    coverPass[cell] = pass, cover[cell] = uint32_t(i + 1);
                    covered = true;
                }
        });
    }
    for (size_t i = 0; i < held.size(); ++i) {
        const Held& h = held[i];
        eachRun(h, [&](int r, int c0, int c1, int x0, int x1) {
            const int y0 = r * kSize, y1 = std::min(cells->height, y0 + kSize);
            if (!covered) {
                h.picture->composite(data, stride, h.x, h.y, x0, y0, x1, y1, h.opacity);
                return;
            }
            // Spans of cells no later picture covers.
            const size_t rowAt = size_t(r) * size_t(cells->cols);
            for (int c = c0; c < c1;) {
                while (c < c1 && coverPass[rowAt + size_t(c)] == pass && cover[rowAt + size_t(c)] > i) ++c;
                const int from = c;
                while (c < c1 && !(coverPass[rowAt + size_t(c)] == pass && cover[rowAt + size_t(c)] > i)) ++c;
                if (c > from)
                    h.picture->composite(data, stride, h.x, h.y, std::max(x0, from * kSize), y0,
                                         std::min(x1, c * kSize), y1, h.opacity);
            }
        });
    }
    held.clear();
}

void flushPictures(const FramePainter* painter) {
    if (painter) painter->flush();
}

bool FramePainter::paintScaled(cairo_t* cr, const TiledPicture& p, double kx, double ky, double ox, double oy,
                               const Rectangle& within) const {
    const int wx0 = pixelIndex(std::floor(within.x), -(1 << 30), 1 << 30);
    const int wy0 = pixelIndex(std::floor(within.y), -(1 << 30), 1 << 30);
    const int wx1 = pixelIndex(std::ceil(within.right()), -(1 << 30), 1 << 30);
    const int wy1 = pixelIndex(std::ceil(within.bottom()), -(1 << 30), 1 << 30);
    static TiledPicture::Scaled at;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (target == frame) {
        flush();
        p.place(kx, ky, ox, oy, std::max(wx0, 0), std::min(wx1, cells->width), at);
        const int px0 = at.x0, px1 = at.x1;
        const int py0 = std::max({at.y0, wy0, 0}), py1 = std::min({at.y1, wy1, cells->height});
        for (int r = py0 / DamageCells::kSize; r * DamageCells::kSize < py1; ++r) {
            const int y0 = std::max(py0, r * DamageCells::kSize), y1 = std::min(py1, (r + 1) * DamageCells::kSize);
            for (const auto& [x0, x1] : cells->runs[size_t(r)]) {
                if (x1 <= px0) continue;
                if (x0 >= px1) break;
                p.compositeScaled(data, stride, 0, 0, at, x0, y0, x1, y1);
            }
        }
        return true;
    }
    // A group's pixels: its first one is at device pixel -offset. What lies outside the clip is
    // not painted back from the group.
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || dx != std::round(dx) || dy != std::round(dy) ||
        !(std::fabs(dx) < 1e6 && std::fabs(dy) < 1e6))
        return false;
    cairo_surface_flush(target);
    unsigned char* pixels = cairo_image_surface_get_data(target);
    if (!pixels) return false;
    const int left = -int(dx), top = -int(dy);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    p.place(kx, ky, ox, oy, std::max(wx0, left), std::min(wx1, left + w), at);
    p.compositeScaled(pixels, cairo_image_surface_get_stride(target), left, top, at, at.x0, std::max(wy0, top), at.x1,
                      std::min(wy1, top + h));
    cairo_surface_mark_dirty(target);
    return true;
}

bool paintPictureScaled(cairo_t* cr, const FramePainter* painter, const TiledPicture& p, double kx, double ky,
                        double ox, double oy, const Rectangle& within) {
    if (!painter || !p.surface || !(kx > 0 && ky > 0)) return false;
    if (!(std::fabs(ox) < 1e9 && std::fabs(oy) < 1e9 && kx < 1e4 && ky < 1e4)) return false;
    return painter->paintScaled(cr, p, kx, ky, ox, oy, within);
}

void paintPicture(cairo_t* cr, const FramePainter* painter, const TiledPicture& p, int x, int y, double alpha) {
    if (!p.surface) return;
    // A picture fading in or out is blended at its opacity by the painter as well (cairo's pixels).
    if (painter && painter->paint(cr, p, x, y, TiledPicture::opacityOf(alpha))) return;
    flushPictures(painter);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, p.surface, x - p.sx, y - p.sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, x, y, p.width, p.height);
    if (alpha < 1) {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        // A copy of an opaque picture is the same as blending it and much cheaper.
        if (p.opaque) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void paintInDamage(cairo_t* cr, const FramePainter* painter, const Rectangle& area, void (*paint)(cairo_t*, double),
                   double alpha) {
    if (!painter || cairo_get_group_target(cr) != painter->frame) {
        paint(cr, alpha);
        return;
    }
    painter->flush();
    const DamageCells& cells = *painter->cells;
    const Rectangle a = area.intersection(cells.box);
    if (a.isEmpty()) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // In bands of at most about a megabyte of scratch each.
    constexpr double kBandPixels = 256 * 1024;
    for (const Rectangle& d : *painter->rectangles) {
        const Rectangle r = d.intersection(a);
        if (r.isEmpty()) continue;
        const double band = std::max(double(DamageCells::kSize), std::floor(kBandPixels / r.width));
        for (double y = r.y; y < r.bottom(); y += band) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, r.x, y, r.width, std::min(band, r.bottom() - y));
            cairo_clip(cr);
            cairo_set_matrix(cr, &m);
            paint(cr, alpha);
            cairo_restore(cr);
        }
    }
}

void Renderer::renderStage(Stage& stage, cairo_surface_t* target) {
    beginFrame();
    paintWhole(stage, target);
}

void Renderer::redrawStage(Stage& stage, cairo_surface_t* target) {
    KeptPicture::setFrame(gFrame);
    paintWhole(stage, target);
}

void Renderer::setReusePictures(bool on) {
    gReusePictures = on;
}

void Renderer::setDrawDamage(bool on) {
    gDrawDamage = on;
}

bool Renderer::renderStageIfChanged(Stage& stage, cairo_surface_t* target, FrameState& state) {
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const bool sameSurface = state.drawn && state.target == target && state.width == w && state.height == h;
    if (sameSurface && stage.lastChange() <= state.stageSerial && BitmapData::changeSerial() == state.pictureSerial) {
        state.damage.clear();
        return false;
    }
    const uint64_t since = state.stageSerial;
    const Matrix toWindow = stage.stageToWindow();
    // A mask that moved or changed changes what its objects show, wherever it is in the tree.
    if (sameSurface) {
        for (DisplayObject* o : DisplayObject::maskedObjects()) {
            const DisplayObject::Drawn& d = o->drawn();
            if (!d.valid || !o->mask()) continue;
            const Matrix mm = Matrix::multiply(o->mask()->concatenatedMatrix(), toWindow);
            if (!(mm == d.maskToDevice) || o->mask()->lastChange() > since) o->contentChanged();
        }
    }
    const bool whole = !sameSurface || !gDrawDamage || stage.ownChange() > since;
    DamageCells cells;
    cells.reset(w, h);
    DamageWalk walk{since, toWindow, whole ? nullptr : &cells, stage.quality()};
    // A subtree moved by whole pixels (a pan): its last pixels are moved rather than repainted.
    Scroll scroll = whole ? Scroll() : Scroll::find(stage, toWindow, since, w, h);
    std::vector<Rectangle>& left = DisplayObject::leftDamage();
    if (!whole)
        for (const Rectangle& r : left) cells.add(r);
    if (scroll.moved) scroll.markLast(left, w, h);
    left.clear();
    const auto& kids = stage.children();
    for (size_t i = 0; i < kids.size(); ++i) walk.visit(*kids[i], toWindow, whole);
    if (scroll.moved) scroll.markNow(cells, Rectangle(0, 0, w, h));
    if (whole) cells.markAll();
    // Changes made while drawing (pictures made at a new scale) show in the next frame.
    state.stageSerial = DisplayObject::changeSerial();
    state.pictureSerial = BitmapData::changeSerial();
    state.drawn = true;
    state.target = target;
    state.width = w;
    state.height = h;
    state.damage.clear();
    state.scrolled = scroll.to;
    state.repaintedPixels = 0;
    if (scroll.moved) scroll.movePixels(target, cells);
    if (!cells.close()) {
        if (!scroll.moved) return false;
        scroll.markShown(cells);
        cells.close();
        state.damage = cells.rectangles();
        return true;
    }
    beginFrame();
    cairo_t* cr = cairo_create(target);
    std::vector<Rectangle> grown;
    paintStage(stage, cr, cells, true, &grown);
    // Objects whose pictures were made again are repainted whole: the cells they cover that this
    // frame did not paint yet (a second walk, seldom needed).
    if (!grown.empty()) {
        DamageCells more;
        more.reset(w, h);
        for (const Rectangle& r : grown) more.add(r);
        for (size_t i = 0; i < more.on.size(); ++i) {
            if (cells.on[i]) more.on[i] = 0;
            cells.on[i] |= more.on[i];
        }
        if (more.close()) paintStage(stage, cr, more, true, nullptr);
        cells.close();
    }
    cairo_destroy(cr);
    state.damage = cells.rectangles();
    for (const Rectangle& r : state.damage) state.repaintedPixels += size_t(r.width * r.height);
    // The moved pixels are shown as well.
    if (scroll.moved) {
        scroll.markShown(cells);
        cells.close();
        state.damage = cells.rectangles();
    }
    KeptPicture::keepInBudget(gFrame);
    return true;
}

void Renderer::renderSubtree(cairo_t* cr, DisplayObject& root, const Matrix& rootToDevice, const ColorTransform& ct,
                             StageQuality quality, double deviceScale) {
    double x1, y1, x2, y2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // Global space to device: undo the root's global transform, then apply the given matrix.
    const Matrix g2d = Matrix::multiply(root.concatenatedMatrix().inverted(), rootToDevice);
    beginFrame();
    Pass pass{cr, g2d, quality, deviceScale, Rectangle(x1, y1, x2 - x1, y2 - y1)};
    pass.drawWith(root, rootToDevice, 1, ct);
    cairo_restore(cr);
}

void Renderer::applyColorTransform(cairo_surface_t* surface, const ColorTransform& ct, double extraAlpha) {
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data) return;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Per-channel look-up tables on non-premultiplied values.
    uint8_t lr[256], lg[256], lb[256], la[256];
    auto ch = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); };
    for (int i = 0; i < 256; ++i) {
        lr[i] = ch(i * ct.redMultiplier + ct.redOffset);
        lg[i] = ch(i * ct.greenMultiplier + ct.greenOffset);
        lb[i] = ch(i * ct.blueMultiplier + ct.blueOffset);
        la[i] = ch((i * ct.alphaMultiplier + ct.alphaOffset) * extraAlpha);
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) continue;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a != 255) {
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            const uint32_t na = la[a];
            const uint32_t nr = (lr[r] * na + 127) / 255, ng = (lg[g] * na + 127) / 255, nb = (lb[b] * na + 127) / 255;
            row[x] = (na << 24) | (nr << 16) | (ng << 8) | nb;
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace rt
