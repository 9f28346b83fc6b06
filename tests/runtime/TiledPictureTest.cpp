#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/BitmapCache.h"

using namespace rt;

namespace {

constexpr int kW = 90, kH = 70;

// A picture with every kind of tile: transparent margins, two flat colours side by side, an opaque
// gradient, a translucent circle and a thin outline.
cairo_surface_t* drawPicture(int shift = 0) {
    cairo_surface_t* s = TiledPicture::canvas(kW, kH);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.9, 0.2, 0.1);
    cairo_rectangle(cr, 3, 2, 32, 56);  // its tiles' edge: the cut begins at (3, 2)
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.5, 0.9);
    cairo_rectangle(cr, 35, 2, 38, 56);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 58, 0, 68);
    cairo_pattern_add_color_stop_rgb(g, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 1, 1);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 3, 58, 70, 10);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 0.2, 0.8, 0.3, 0.6);
    cairo_arc(cr, 60 + shift, 20, 14, 0, 6.3);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 0, 0.8);
    cairo_set_line_width(cr, 1.3);
    cairo_rectangle(cr, 76.5, 5.5, 10, 30);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return s;
}

// A background with something to blend over in every pixel.
cairo_surface_t* background() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 100);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 120, 80);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.3, 0.1, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.8, 0.2);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_destroy(cr);
    return s;
}

std::vector<uint32_t> pixels(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[size_t(y) * size_t(w)],
                    cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s)),
                    size_t(w) * 4);
    return out;
}

}  // namespace

// Painting a picture by its tiles (skipped, filled, copied, blended) gives cairo's OVER to the
// pixel, for the whole picture and for windows that cut through its tiles.
TEST(TiledPictureTest, CompositingByTilesEqualsCairoOver) {
    TiledPicture p;
    p.adopt(drawPicture());
    ASSERT_TRUE(p.surface);
    const struct {
        int px, py, x0, y0, x1, y1;
    } cases[] = {
        {10, 12, 0, 0, 120, 100},  // whole
        {-7, 5, 0, 0, 120, 100},   // cut by the surface's edge
        {11, 9, 17, 13, 61, 29},   // a window inside, off the tile grid
        {20, 20, 40, 21, 60, 90},  // a column across both flat colours' border
    };
    for (const auto& c : cases) {
        cairo_surface_t* mine = background();
        cairo_surface_t* theirs = background();
        cairo_surface_flush(mine);
        p.composite(cairo_image_surface_get_data(mine), cairo_image_surface_get_stride(mine), c.px, c.py, c.x0, c.y0,
                    c.x1, c.y1);
        cairo_surface_mark_dirty(mine);
        cairo_t* cr = cairo_create(theirs);
        cairo_rectangle(cr, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
        cairo_clip(cr);
        cairo_set_source_surface(cr, p.surface, c.px - p.sx, c.py - p.sy);
        cairo_rectangle(cr, c.px, c.py, p.width, p.height);
        cairo_fill(cr);
        cairo_destroy(cr);
        EXPECT_EQ(pixels(mine), pixels(theirs)) << "picture at " << c.px << "," << c.py;
        cairo_surface_destroy(mine);
        cairo_surface_destroy(theirs);
    }
}

// Painting a picture by its tiles at an opacity gives cairo's OVER with that constant alpha to the
// pixel, from nearly transparent to nearly opaque.
TEST(TiledPictureTest, CompositingAtAnOpacityEqualsCairoPaintWithAlpha) {
    TiledPicture p;
    p.adopt(drawPicture());
    ASSERT_TRUE(p.surface);
    for (double alpha : {0.001, 0.1, 0.25, 1 / 3.0, 0.5, 0.61803, 0.75, 0.9, 0.999}) {
        cairo_surface_t* mine = background();
        cairo_surface_t* theirs = background();
        cairo_surface_flush(mine);
        p.composite(cairo_image_surface_get_data(mine), cairo_image_surface_get_stride(mine), 11, 9, 5, 3, 117, 97,
                    TiledPicture::opacityOf(alpha));
        cairo_surface_mark_dirty(mine);
        cairo_t* cr = cairo_create(theirs);
        cairo_rectangle(cr, 5, 3, 112, 94);
        cairo_clip(cr);
        cairo_set_source_surface(cr, p.surface, 11 - p.sx, 9 - p.sy);
        cairo_rectangle(cr, 11, 9, p.width, p.height);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_destroy(cr);
        EXPECT_EQ(pixels(mine), pixels(theirs)) << "opacity " << alpha;
        cairo_surface_destroy(mine);
        cairo_surface_destroy(theirs);
    }
}

// The differences of two pictures cover every pixel that differs, and little else: a small change
// in a large picture gives a small area, also when the pictures are placed apart.
TEST(TiledPictureTest, DifferencesCoverEveryChangedPixelAndLittleMore) {
    TiledPicture a, b;
    a.adopt(drawPicture());
    b.adopt(drawPicture(2));  // the circle moved by two pixels
    for (int dx : {0, 1, -3}) {
        const std::vector<Rectangle>& diff = TiledPicture::differences(a, b, dx, 0);
        // Both pictures' pixels in b's cut coordinates, a's cut beginning at (-dx, 0).
        const std::vector<uint32_t> pa = pixels(a.surface), pb = pixels(b.surface);
        auto at = [](const TiledPicture& p, const std::vector<uint32_t>& px, int x, int y) -> uint32_t {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
            return px[size_t(y + p.sy) * size_t(cairo_image_surface_get_width(p.surface)) + size_t(x + p.sx)];
        };
        int changed = 0;
        for (int y = -5; y < kH + 5; ++y)
            for (int x = -10; x < kW + 10; ++x) {
                if (at(a, pa, x + dx, y) == at(b, pb, x, y)) continue;
                ++changed;
                bool covered = false;
                for (const Rectangle& r : diff) covered |= r.contains(x + 0.5, y + 0.5);
                ASSERT_TRUE(covered) << x << "," << y << " with dx " << dx;
            }
        double area = 0;
        for (const Rectangle& r : diff) area += r.width * r.height;
        EXPECT_GT(changed, 0);
        if (dx == 0) {
            EXPECT_LT(area, 0.25 * kW * kH) << "a moved circle marks about its outline";
        }
    }
}
