// One frame of a synthetic full city through the display tree, against the same draw list replayed
// straight on cairo. The city: 400 bitmaps of 236 x 227 (one per cell of an isometric 20 x 20 field
// of 236 x 118 diamonds, drawn back to front) at a field zoom of 0.6 to 3 with smoothing, 40 vector
// shapes of the interface (no text) and one colour-transformed group (a pressed button), drawn into
// a 640 x 960 window. Quality low is what the game sets; high is measured too.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Renderer.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

using namespace rt;

namespace {

// Measures what the display tree costs by drawing one scene two ways into surfaces of equal size.
// City builds the tree under a Stage and then flattens it into a list of items with ready device
// matrices; one benchmark hands the stage to the Renderer, the other passes the list to replay().
// The comparison holds only while both describe the same picture, so shapePath() and
// shapeGraphics() must change together, as must the tree and the list. List items point into
// City's own vectors, which must not grow once the list is made.
constexpr int kWindowW = 640, kWindowH = 960;
constexpr int kBitmapW = 236, kBitmapH = 227;
constexpr int kGrid = 20;
// Half a diamond: one column further moves a cell 118 right and 59 down, one row further 118 left
// and 59 down.
constexpr double kHalfW = 118, kHalfH = 59;

// A vector shape of the interface, described once and drawn both ways.
struct ShapeSpec {
    enum Kind { RoundRect, Diamond, Circle } kind;
    double x, y, w, h;
    uint32_t fill;
    double lineWidth;
    uint32_t line;
};

// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0xFFEB3B becomes 1, 0.92 and 0.23.
void setRgb(cairo_t* cr, uint32_t c, double a = 1) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a);
}

// Only builds the path, in the coordinates of the matrix current at the call; the caller fills and
// strokes it.
void shapePath(cairo_t* cr, const ShapeSpec& s) {
    switch (s.kind) {
        case ShapeSpec::RoundRect: {
            // Paired with the 24 passed to drawRoundRect in shapeGraphics(), twice this radius.
            const double r = 12;
            // Without a new sub-path the first arc would be joined by a line to any current point.
            // The later arcs rely on that same joining for the straight sides.
            cairo_new_sub_path(cr);
            cairo_arc(cr, s.x + s.w - r, s.y + r, r, -M_PI / 2, 0);
            cairo_arc(cr, s.x + s.w - r, s.y + s.h - r, r, 0, M_PI / 2);
            cairo_arc(cr, s.x + r, s.y + s.h - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, s.x + r, s.y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
            break;
        }
        case ShapeSpec::Diamond:
            cairo_move_to(cr, s.x + s.w / 2, s.y);
            cairo_line_to(cr, s.x + s.w, s.y + s.h / 2);
            cairo_line_to(cr, s.x + s.w / 2, s.y + s.h);
            cairo_line_to(cr, s.x, s.y + s.h / 2);
            cairo_close_path(cr);
            break;
        case ShapeSpec::Circle:
            cairo_new_sub_path(cr);
            cairo_arc(cr, s.x + s.w / 2, s.y + s.h / 2, s.w / 2, 0, 2 * M_PI);
            cairo_close_path(cr);
            break;
    }
}

void shapeGraphics(Graphics& g, const ShapeSpec& s) {
    g.lineStyle(s.lineWidth, s.line);
    g.beginFill(s.fill);
    switch (s.kind) {
        case ShapeSpec::RoundRect:
            g.drawRoundRect(s.x, s.y, s.w, s.h, 24);
            break;
        case ShapeSpec::Diamond:
            g.drawPolygon(
                {{s.x + s.w / 2, s.y}, {s.x + s.w, s.y + s.h / 2}, {s.x + s.w / 2, s.y + s.h}, {s.x, s.y + s.h / 2}});
            break;
        case ShapeSpec::Circle:
            g.drawCircle(s.x + s.w / 2, s.y + s.h / 2, s.w / 2);
            break;
    }
    g.endFill();
}

// A transparent building picture: a lot, two walls and a roof.
std::shared_ptr<BitmapData> buildingPicture(uint32_t wall) {
    auto pic = std::make_shared<BitmapData>(kBitmapW, kBitmapH, true, 0);
    Shape s;
    Graphics& g = s.graphics();
    g.beginFill(0x8BC34A);
    g.drawPolygon({{118, 167}, {236, 197}, {118, 227}, {0, 197}});
    g.beginFill(wall);
    g.drawPolygon({{20, 100}, {118, 130}, {118, 210}, {20, 180}});
    // Keeps the top two bits of each channel for a darker side. The wall colours City passes have
    // all channels at 0xC0 or above, so this side comes out 0xC0C0C0 for each of them.
    g.beginFill(wall & 0xC0C0C0);
    g.drawPolygon({{118, 130}, {216, 100}, {216, 180}, {118, 210}});
    // The roof goes last because it overlaps the upper edges of both walls.
    g.beginFill(0xB71C1C);
    g.drawPolygon({{10, 100}, {118, 20}, {226, 100}, {118, 135}});
    g.endFill();
    pic->draw(s);
    return pic;
}

struct Item {  // one entry of the replayed draw list
    Matrix device;
    // Exactly one of bitmap and shape is set; replayItem() tests bitmap first and otherwise
    // dereferences shape. Neither pointer owns its target.
    const BitmapData* bitmap = nullptr;
    const ShapeSpec* shape = nullptr;
    bool inGroup = false;
};

struct City {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::vector<std::shared_ptr<BitmapData>> pictures;
    std::vector<ShapeSpec> shapes;
    std::shared_ptr<Sprite> group;
    // Used by both ways of drawing: set on the group in the tree and applied to the group's pixels
    // in replay().
    ColorTransform groupCt{0.7, 0.7, 0.7, 1};
    std::vector<Item> list;
    Rectangle groupArea;

    explicit City(double zoom, StageQuality quality) {
        stage->setWindowSize(kWindowW, kWindowH);
        stage->setQuality(quality);
        for (uint32_t c : {0xFFF3E0u, 0xE3F2FDu, 0xF3E5F5u, 0xFFFDE7u}) pictures.push_back(buildingPicture(c));
        auto field = stage->add(std::make_shared<Sprite>());
        field->setX(320);
        field->setY(480);
        field->setScaleX(zoom);
        field->setScaleY(zoom);
        for (int r = 0; r < kGrid; ++r) {
            for (int c = 0; c < kGrid; ++c) {
                // Rows start at different pictures (0, 3, 2, 1 and so on), so cells sharing an
                // edge show different ones. Adding row by row puts a cell after both neighbours
                // behind it, which gives the back-to-front order.
                auto b = field->add(std::make_shared<Bitmap>(pictures[(r * 7 + c) % pictures.size()], true));
                b->setX((c - r) * kHalfW - kBitmapW / 2.0);
                // Puts the picture's bottom edge on the lower tip of its diamond. For r = c = 0
                // that is -19 * 59 + 59 = -1062 and for r = c = 19 it is 1180, so the diamonds'
                // centres run evenly from -1121 to 1121 around the field's origin.
                b->setY((c + r - kGrid + 1) * kHalfH + kHalfH - kBitmapH);
            }
        }
        // 40 interface shapes: a header bar, status panels, buttons and markers.
        shapes.push_back({ShapeSpec::RoundRect, 10, 10, 620, 90, 0x263238, 3, 0xFFFFFF});
        for (int i = 0; i < 12; ++i)
            shapes.push_back({ShapeSpec::RoundRect, 20.0 + i * 50, 30, 44, 50, 0x455A64, 2, 0xB0BEC5});
        for (int i = 0; i < 12; ++i)
            shapes.push_back({ShapeSpec::Diamond, 20.0 + i * 50, 800, 48, 24, 0xFFEB3B, 1, 0x795548});
        for (int i = 0; i < 12; ++i)
            shapes.push_back({ShapeSpec::Circle, 25.0 + i * 50, 840, 40, 40, 0x03A9F4, 2, 0x01579B});
        shapes.push_back({ShapeSpec::RoundRect, 10, 890, 300, 60, 0x37474F, 3, 0xFFFFFF});
        shapes.push_back({ShapeSpec::RoundRect, 330, 890, 300, 60, 0x37474F, 3, 0xFFFFFF});
        shapes.push_back({ShapeSpec::RoundRect, 200, 120, 240, 40, 0xFFFFFF, 2, 0x000000});
        auto ui = stage->add(std::make_shared<Sprite>());
        // Stops before the last shape, which belongs to the colour-transformed group.
        for (size_t i = 0; i + 1 < shapes.size(); ++i)
            shapeGraphics(ui->add(std::make_shared<Shape>())->graphics(), shapes[i]);
        // The colour-transformed group: a pressed button of a panel and an icon.
        group = stage->add(std::make_shared<Sprite>());
        shapeGraphics(group->add(std::make_shared<Shape>())->graphics(), shapes.back());
        auto icon = group->add(std::make_shared<Bitmap>(pictures[0], true));
        icon->setX(200);
        icon->setY(90);
        icon->setScaleX(0.25);
        icon->setScaleY(0.25);
        group->setColorTransform(groupCt);

        // The same draw list, flattened with device matrices.
        const Matrix toWindow = stage->stageToWindow();
        for (const auto& b : field->children()) {
            Item it;
            // Innermost matrix first: picture to field, field to stage, stage to window. At zoom 2
            // a picture's left edge at -118 lands at 320 - 236 = 84 on the stage.
            it.device = Matrix::multiply(Matrix::multiply(b->matrix(), field->matrix()), toWindow);
            // The cast holds because the loops above add nothing but Bitmaps to the field.
            it.bitmap = static_cast<Bitmap&>(*b).bitmapData().get();
            list.push_back(it);
        }
        for (size_t i = 0; i + 1 < shapes.size(); ++i) list.push_back(Item{toWindow, nullptr, &shapes[i], false});
        list.push_back(Item{toWindow, nullptr, &shapes.back(), true});
        // The group has no position or scale of its own, so the icon's matrix is enough; moving
        // the group would need its matrix in both group entries.
        list.push_back(Item{Matrix::multiply(icon->matrix(), toWindow), pictures[0].get(), nullptr, true});
        const Rectangle gb = group->transformedBounds(toWindow);
        // Rounds outward with a margin for soft edges, then cuts to the window. A left edge of
        // 199.5 and width of 241.2 give 198 and 245, so the area ends at 443, past the true 440.7.
        groupArea =
            Rectangle(std::floor(gb.x) - 1, std::floor(gb.y) - 1, std::ceil(gb.width) + 3, std::ceil(gb.height) + 3)
                .intersection(Rectangle(0, 0, kWindowW, kWindowH));
    }
};

void replayItem(cairo_t* cr, const Item& it, cairo_filter_t filter) {
    const cairo_matrix_t m = it.device.toCairo();
    // Replaces the matrix instead of adding to it, so items don't build on each other, and the
    // last one stays set on return.
    cairo_set_matrix(cr, &m);
    if (it.bitmap) {
        cairo_pattern_t* p = it.bitmap->pattern();
        cairo_pattern_set_filter(p, filter);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        return;
    }
    const ShapeSpec& s = *it.shape;
    shapePath(cr, s);
    setRgb(cr, s.fill);
    // Keeps the path for the outline; cairo_stroke() then consumes it, leaving none for the next
    // item.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s.lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr, s.line);
    cairo_stroke(cr);
}

// The baseline: the same pictures, shapes and group straight on cairo, without a display tree.
void replay(City& city, cairo_surface_t* target) {
    cairo_t* cr = cairo_create(target);
    // SOURCE overwrites the last frame's pixels with the background; OVER must be back before the
    // pictures so their transparent parts blend.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setRgb(cr, city.stage->color());
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Borrowed only to turn the stage's quality into the antialiasing and filter; true matches the
    // smoothing the Bitmaps were created with.
    RenderContext q;
    q.quality = city.stage->quality();
    cairo_set_antialias(cr, q.antialias());
    const cairo_filter_t filter = q.bitmapFilter(true);
    for (const Item& it : city.list) {
        if (!it.inGroup) replayItem(cr, it, filter);
    }
    cairo_save(cr);
    // The group's area is in device pixels, while the last item drawn has left its own matrix
    // behind.
    cairo_identity_matrix(cr);
    const Rectangle& a = city.groupArea;
    cairo_rectangle(cr, a.x, a.y, a.width, a.height);
    cairo_clip(cr);
    // Follows the clip so that the intermediate surface, and the colour transform over it, cover
    // just the group's area and not the whole window.
    cairo_push_group(cr);
    for (const Item& it : city.list) {
        if (it.inGroup) replayItem(cr, it, filter);
    }
    cairo_pattern_t* g = cairo_pop_group(cr);
    cairo_surface_t* gs = nullptr;
    // The surface is borrowed from the pattern and goes with it, so only the pattern is destroyed
    // below.
    cairo_pattern_get_surface(g, &gs);
    Renderer::applyColorTransform(gs, city.groupCt);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_destroy(cr);
}

double zoomOf(const benchmark::State& state) {
    return state.range(0) / 100.0;
}
StageQuality qualityOf(const benchmark::State& state) {
    return state.range(1) ? StageQuality::High : StageQuality::Low;
}

void BM_CityFrame_DisplayTree(benchmark::State& state) {
    City city(zoomOf(state), qualityOf(state));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWindowW, kWindowH);
    for (auto _ : state) {
        Renderer::renderStage(*city.stage, surface);
        // Flushed inside the loop so that any drawing cairo has pending counts towards the frame.
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(surface);
}

void BM_CityFrame_CairoBaseline(benchmark::State& state) {
    City city(zoomOf(state), qualityOf(state));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWindowW, kWindowH);
    for (auto _ : state) {
        replay(city, surface);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(surface);
}

// Arguments: zoom in percent; quality (0 low, as the game sets it; 1 high).
void cityArgs(benchmark::internal::Benchmark* b) {
    for (int q : {0, 1}) {
        // The order matters: zoomOf() reads the first argument, 60 giving 0.6, and qualityOf() the
        // second.
        for (int z : {60, 100, 200, 300}) b->Args({z, q});
    }
    b->ArgNames({"zoom%", "high"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_CityFrame_DisplayTree)->Apply(cityArgs);
BENCHMARK(BM_CityFrame_CairoBaseline)->Apply(cityArgs);
