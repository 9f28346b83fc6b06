#include "runtime/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

namespace rt {

namespace {

struct Pass {
    cairo_t* cr;
    Matrix globalToDevice;
    StageQuality quality;
    double deviceScale;
    Rectangle clip;

    void draw(DisplayObject& o, const Matrix& parentToDevice, double parentAlpha) {
        if (!o.visible() || o.isMask()) return;
        drawWith(o, Matrix::multiply(o.matrix(), parentToDevice), parentAlpha, o.colorTransform());
    }

    void drawWith(DisplayObject& o, const Matrix& m, double parentAlpha, const ColorTransform& ct) {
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
            o.renderSelf(cr, ctx);
        }
        if (DisplayObjectContainer* c = o.asContainer()) {
            // Index loop: children are not added or removed while drawing.
            const auto& kids = c->children();
            for (size_t i = 0; i < kids.size(); ++i) draw(*kids[i], m, alpha);
        }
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
            drawContent(*mk, mm, 1, ColorTransform());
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

void Renderer::renderStage(Stage& stage, cairo_surface_t* target) {
    cairo_t* cr = cairo_create(target);
    const uint32_t bg = stage.color();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((bg >> 16) & 0xFF) / 255.0, ((bg >> 8) & 0xFF) / 255.0, (bg & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const double w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const Matrix toWindow = stage.stageToWindow();
    Pass pass{cr, toWindow, stage.quality(), stage.deviceScale(), Rectangle(0, 0, w, h)};
    const auto& kids = stage.children();
    for (size_t i = 0; i < kids.size(); ++i) pass.draw(*kids[i], toWindow, 1);
    cairo_destroy(cr);
}

void Renderer::renderSubtree(cairo_t* cr, DisplayObject& root, const Matrix& rootToDevice, const ColorTransform& ct,
                             StageQuality quality, double deviceScale) {
    double x1, y1, x2, y2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // Global space to device: undo the root's global transform, then apply the given matrix.
    const Matrix g2d = Matrix::multiply(root.concatenatedMatrix().inverted(), rootToDevice);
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
