#include "runtime/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "runtime/Bitmap.h"
#include "runtime/BitmapCache.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

namespace rt {

namespace {

bool gReusePictures = true;
bool gDrawDamage = true;
uint64_t gFrame = 1;  // grows with every top-level drawing

// Every cached picture, for the memory budget.
std::vector<BitmapCache*>& caches() {
    static auto* v = new std::vector<BitmapCache*>;
    return *v;
}
size_t gCacheBudget = size_t(48) << 20;

size_t cacheBytes(const BitmapCache& c) {
    return c.surface ? size_t(c.width) * size_t(c.height) * 4 : 0;
}

// Lets the pictures painted longest ago go until the rest fit the budget; those of this frame stay.
void keepCachesInBudget() {
    size_t total = BitmapCache::totalBytes();
    if (total <= gCacheBudget) return;
    std::vector<BitmapCache*> old;
    for (BitmapCache* c : caches())
        if (c->surface && c->usedFrame < gFrame) old.push_back(c);
    std::sort(old.begin(), old.end(),
              [](const BitmapCache* a, const BitmapCache* b) { return a->usedFrame < b->usedFrame; });
    for (BitmapCache* c : old) {
        if (total <= gCacheBudget) break;
        total -= cacheBytes(*c);
        cairo_surface_destroy(c->surface);
        c->surface = nullptr;
        c->valid = false;
        c->width = c->height = 0;
    }
}

// A whole device-pixel coordinate as int, when it lies in the range that pictures are made in (with
// room for the sums of two); nothing for a coordinate beyond it, such as bounds scaled by 1e300.
std::optional<int> wholePixel(double v) {
    constexpr double kLimit = 1 << 28;
    if (!(v >= -kLimit && v <= kLimit)) return std::nullopt;
    return static_cast<int>(v);
}

// A rectangle in device space grown to whole pixels with a margin for anti-aliased edges and for
// pictures placed to the nearest pixel; empty for empty content.
Rectangle paintedArea(const Rectangle& local, const Matrix& m) {
    if (local.width <= 0 && local.height <= 0) return {};
    const Rectangle r = m.transformRect(local);
    const double x1 = std::floor(r.x) - 2, y1 = std::floor(r.y) - 2;
    const double x2 = std::ceil(r.right()) + 2, y2 = std::ceil(r.bottom()) + 2;
    return {x1, y1, x2 - x1, y2 - y1};
}

bool drawsNothing(const DisplayObject& o) {
    const ColorTransform& ct = o.colorTransform();
    return !o.visible() || o.isMask() || (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0);
}

// Records where each object of the stage is drawn in this frame and, given `out`, adds the device
// rectangles whose pixels may differ from the last frame: the old and the new area of everything
// that moved, changed colour, changed its own drawing, appeared or went away. Subtrees in which
// nothing changed and whose place on the device is the same are not entered.
struct DamageWalk {
    uint64_t since;
    Matrix globalToDevice;
    std::vector<Rectangle>* out;

    void add(const Rectangle& r) const {
        if (out && !r.isEmpty()) out->push_back(r);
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
        const bool whole = !placed || o.ownChange() > since || o.cacheAsBitmap() || maskChanged;
        if (whole && !covered && d.valid) add(d.bounds);
        Rectangle b = paintedArea(o.selfBounds(), m);
        if (DisplayObjectContainer* c = o.asContainer()) {
            const auto& kids = c->children();
            for (size_t i = 0; i < kids.size(); ++i) {
                DisplayObject& k = *kids[i];
                visit(k, m, covered || whole);
                if (k.drawn().valid) b = b.unionRect(k.drawn().bounds);
            }
        }
        d.bounds = b;
        d.toDevice = m;
        d.maskToDevice = mm;
        d.colour = o.colorTransform();
        d.valid = !b.isEmpty() || o.asContainer();
        if (whole && !covered) add(b);
    }
};

// Rectangles cut to the surface and to whole pixels, merged while a union costs little more than its
// parts (each rectangle costs a walk of the tree), and at most kMaxRects.
std::vector<Rectangle> mergeDamage(const std::vector<Rectangle>& in, const Rectangle& surface) {
    constexpr double kWalkCost = 48 * 48;  // pixels a separate rectangle must save
    constexpr size_t kMaxRects = 12;
    std::vector<Rectangle> rs;
    for (const Rectangle& r0 : in) {
        const double x1 = std::floor(r0.x), y1 = std::floor(r0.y);
        const Rectangle r =
            Rectangle(x1, y1, std::ceil(r0.right()) - x1, std::ceil(r0.bottom()) - y1).intersection(surface);
        if (!r.isEmpty()) rs.push_back(r);
    }
    auto area = [](const Rectangle& r) { return r.width * r.height; };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rs.size() && !merged; ++i)
            for (size_t j = i + 1; j < rs.size(); ++j) {
                const Rectangle u = rs[i].unionRect(rs[j]);
                if (area(u) <= area(rs[i]) + area(rs[j]) + kWalkCost) {
                    rs[i] = u;
                    rs.erase(rs.begin() + long(j));
                    merged = true;
                    break;
                }
            }
    }
    while (rs.size() > kMaxRects) {
        size_t bi = 0, bj = 1;
        double best = -1;
        for (size_t i = 0; i < rs.size(); ++i)
            for (size_t j = i + 1; j < rs.size(); ++j) {
                const double grow = area(rs[i].unionRect(rs[j])) - area(rs[i]) - area(rs[j]);
                if (best < 0 || grow < best) best = grow, bi = i, bj = j;
            }
        rs[bi] = rs[bi].unionRect(rs[bj]);
        rs.erase(rs.begin() + long(bj));
    }
    return rs;
}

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

    // A shape or a text drawn on the stage (not inside a cached picture): drawn once per scale.
    bool keepsOwnPicture(const DisplayObject& o) const {
        return pictureLeaves && !pictures && !o.asContainer() && !dynamic_cast<const Bitmap*>(&o);
    }

    void draw(DisplayObject& o, const Matrix& parentToDevice, double parentAlpha) {
        if (!o.visible() || o.isMask()) return;
        if (cull) {
            const DisplayObject::Drawn& d = o.drawn();
            if (d.valid && !d.bounds.intersects(clip)) return;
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

    void drawContent(DisplayObject& o, const Matrix& m, double alpha, const ColorTransform& ct) {
        const Rectangle sb = o.selfBounds();
        if (sb.isEmpty() || m.transformRect(sb).intersects(clip)) {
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
            o.renderSelf(cr, ctx);
        }
        if (DisplayObjectContainer* c = o.asContainer()) {
            // Index loop: children are not added or removed while drawing.
            const auto& kids = c->children();
            for (size_t i = 0; i < kids.size(); ++i) draw(*kids[i], m, alpha);
        }
    }

    static bool isOpaque(cairo_surface_t* s) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < w; ++x)
                if ((row[x] >> 24) != 0xFF) return false;
        }
        return true;
    }

    static bool picturesCurrent(const BitmapCache& c) {
        for (const auto& [pic, version] : c.pictures) {
            if (pic->version() != version) return false;
        }
        return true;
    }

    // Draws `o` from its cached picture, making or refreshing the picture first when needed; false
    // when the subtree is to be drawn directly this time (a scale seen for the first time, too large).
    bool drawCached(DisplayObject& o, const Matrix& m, double parentAlpha, const ColorTransform& ct) {
        const double paintAlpha = parentAlpha * ct.alphaMultiplier;
        if (paintAlpha <= 0) return true;
        std::unique_ptr<BitmapCache>& slot = o.bitmapCache();
        if (!slot) slot = std::make_unique<BitmapCache>();
        BitmapCache& c = *slot;
        ColorTransform colour = ct;
        colour.alphaMultiplier = 1;
        const bool sameLinear = c.valid && c.a == m.a && c.b == m.b && c.c == m.c && c.d == m.d && c.quality == quality;
        const bool fresh = sameLinear && o.lastChange() <= c.drawnSerial && c.colour == colour && picturesCurrent(c);
        if (!fresh) {
            if (!sameLinear) {
                const bool sameScale = c.seen && c.sa == m.a && c.sb == m.b && c.sc == m.c && c.sd == m.d;
                if (!sameScale) {
                    c.seen = true;
                    c.sa = m.a, c.sb = m.b, c.sc = m.c, c.sd = m.d;
                    c.seenFrame = gFrame;
                }
                if (c.seenFrame == gFrame) {
                    // Drawn directly in this frame; the next frame makes the picture and shows it.
                    if (!cacheRoot) o.contentChanged();
                    return false;
                }
            }
            // Nothing is cached for what lies outside the area being drawn.
            if (!paintedArea(o.transformedBounds(m), Matrix()).intersects(clip)) return true;
            if (!redrawCache(o, m, c, colour)) return false;
        }
        c.usedFrame = gFrame;
        if (pictures) pictures->insert(pictures->end(), c.pictures.begin(), c.pictures.end());
        if (!c.surface) return true;
        const double x = std::round(m.tx - c.fx) + c.ox, y = std::round(m.ty - c.fy) + c.oy;
        if (!Rectangle(x, y, c.width, c.height).intersects(clip)) return true;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, c.surface, x, y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        if (paintAlpha < 1) {
            cairo_paint_with_alpha(cr, paintAlpha);
        } else if (c.opaque) {  // a copy of its rectangle is the same and much cheaper than blending
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_rectangle(cr, x, y, c.width, c.height);
            cairo_fill(cr);
        } else {
            cairo_paint(cr);
        }
        cairo_restore(cr);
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
            const auto x0 = wholePixel(std::floor(db.x)), y0 = wholePixel(std::floor(db.y));
            const auto x1 = wholePixel(std::ceil(db.right())), y1 = wholePixel(std::ceil(db.bottom()));
            if (!x0 || !y0 || !x1 || !y1) return false;  // far beyond any picture: drawn directly
            ox = *x0 - 1;
            oy = *y0 - 1;
            w = *x1 + 1 - ox;
            h = *y1 + 1 - oy;
            if (double(w) * h > cacheLimit || w > 8192 || h > 8192) return false;
        }
        if (c.surface && (w != c.width || h != c.height)) {
            cairo_surface_destroy(c.surface);
            c.surface = nullptr;
        }
        c.pictures.clear();
        if (w > 0 && h > 0) {
            if (!c.surface) c.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* ccr = cairo_create(c.surface);
            cairo_set_operator(ccr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(ccr);
            cairo_set_operator(ccr, CAIRO_OPERATOR_OVER);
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
            cairo_surface_flush(c.surface);
            c.opaque = isOpaque(c.surface);
        } else {
            c.opaque = false;
        }
        c.valid = true;
        c.a = m.a, c.b = m.b, c.c = m.c, c.d = m.d;
        c.fx = phase.tx;
        c.fy = phase.ty;
        c.ox = ox;
        c.oy = oy;
        c.width = w;
        c.height = h;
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

BitmapCache::BitmapCache() {
    caches().push_back(this);
}

BitmapCache::~BitmapCache() {
    if (surface) cairo_surface_destroy(surface);
    std::erase(caches(), this);
}

size_t BitmapCache::totalBytes() {
    size_t total = 0;
    for (const BitmapCache* c : caches()) total += cacheBytes(*c);
    return total;
}

size_t BitmapCache::budget() {
    return gCacheBudget;
}

void BitmapCache::setBudget(size_t bytes) {
    gCacheBudget = bytes;
}

namespace {

void beginFrame() {
    ++gFrame;
    BitmapData::newFrame();
}

// Paints `area` of the window: background colour, then the display list; `cull` skips subtrees by
// the areas recorded for this frame.
void paintStage(Stage& stage, cairo_t* cr, const Rectangle& area, bool cull) {
    const uint32_t bg = stage.color();
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const Matrix toWindow = stage.stageToWindow();
    Pass pass{cr, toWindow, stage.quality(), stage.deviceScale(), area};
    const double w = stage.fullScreenWidth(), h = stage.fullScreenHeight();
    pass.cacheLimit = std::max(4 * w * h, double(1 << 20));
    pass.cull = cull;
    pass.pictureLeaves = true;
    const auto& kids = stage.children();
    for (size_t i = 0; i < kids.size(); ++i) pass.draw(*kids[i], toWindow, 1);
    cairo_restore(cr);
}

}  // namespace

void Renderer::renderStage(Stage& stage, cairo_surface_t* target) {
    beginFrame();
    cairo_t* cr = cairo_create(target);
    const double w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    paintStage(stage, cr, Rectangle(0, 0, w, h), false);
    cairo_destroy(cr);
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
    std::vector<Rectangle> rects;
    DamageWalk walk{since, toWindow, whole ? nullptr : &rects};
    std::vector<Rectangle>& left = DisplayObject::leftDamage();
    if (!whole) rects.insert(rects.end(), left.begin(), left.end());
    left.clear();
    const auto& kids = stage.children();
    for (size_t i = 0; i < kids.size(); ++i) walk.visit(*kids[i], toWindow, whole);
    // Changes made while drawing (pictures made at a new scale) show in the next frame.
    state.stageSerial = DisplayObject::changeSerial();
    state.pictureSerial = BitmapData::changeSerial();
    state.drawn = true;
    state.target = target;
    state.width = w;
    state.height = h;
    const Rectangle surface(0, 0, w, h);
    state.damage = whole ? std::vector<Rectangle>{surface} : mergeDamage(rects, surface);
    if (state.damage.empty()) return false;
    beginFrame();
    cairo_t* cr = cairo_create(target);
    for (const Rectangle& r : state.damage) paintStage(stage, cr, r, true);
    cairo_destroy(cr);
    keepCachesInBudget();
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
