#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/BitmapCache.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/Renderer.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "support/ImageDiff.h"

using namespace rt;
using testsupport::compareImages;

namespace {

// A panel with a two-frame clip (a square that turns into a wider bar), a text and a picture;
// "Spin" loops through three unnamed shapes.
const char* kArt = R"({
  "symbols": {
    "Flip": {"frames": 2, "layers": [
      {"name": "a", "shapes": [{"rect": [0, 0, 20, 20], "fill": "#E53935"}], "to": 1},
      {"name": "b", "shapes": [{"rect": [0, 0, 40, 10], "fill": "#1E88E5"}], "from": 2}
    ]},
    "Spin": {"frames": 3, "layers": [
      {"shapes": [{"rect": [0, 0, 14, 6], "fill": "#FB8C00"}], "to": 1},
      {"shapes": [{"rect": [4, -4, 6, 14], "fill": "#43A047"}], "from": 2, "to": 2},
      {"shapes": [{"circle": [7, 3, 6], "fill": "#3949AB"}], "from": 3}
    ]}
  }
})";

/// A cached panel on a 200 x 200 stage, drawn into one surface frame after frame (as the program
/// does) and, for comparison, drawn afresh without any reused picture.
struct PanelScene {
    PanelScene() : lib_(ClipLibrary::fromJson(kArt)), stage_(std::make_shared<Stage>()) {
        stage_->setScaleMode(StageScaleMode::NoScale);
        stage_->setWindowSize(200, 200);
        stage_->setColor(0x202020);
        panel = stage_->add(std::make_shared<Sprite>());
        panel->setX(30);
        panel->setY(40);
        panel->graphics().lineStyle(2, 0xFFFFFF);
        panel->graphics().beginFill(0x43A047);
        panel->graphics().drawRoundRect(0, 0, 120, 90, 16);
        panel->graphics().endFill();
        box = panel->add(std::make_shared<Shape>());
        box->graphics().beginFill(0xFDD835);
        box->graphics().drawCircle(0, 0, 12);
        box->setX(90);
        box->setY(20);
        flip = panel->add(lib_->create("Flip"));
        flip->stop();
        flip->setX(10);
        flip->setY(60);
        label = panel->add(std::make_shared<TextField>());
        label->setText("42");
        label->setX(10);
        label->setY(10);
        auto pic = std::make_shared<BitmapData>(16, 16, true, 0xFF8E24AA);
        auto bmp = panel->add(std::make_shared<Bitmap>(pic, true));
        bmp->setX(60);
        bmp->setY(50);
        bmp->setScaleX(1.5);
        bmp->setScaleY(1.5);
        panel->setCacheAsBitmap(true);
        frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
        plain_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    }
    ~PanelScene() {
        Renderer::setReusePictures(true);
        cairo_surface_destroy(frame_);
        cairo_surface_destroy(plain_);
    }
    /// Draws twice whatever changed: a new scale is drawn directly the first time, cached the second.
    void warm() {
        Renderer::renderStage(*stage_, frame_);
        Renderer::renderStage(*stage_, frame_);
    }
    /// One frame as the program draws it.
    void frame() { Renderer::renderStageIfChanged(*stage_, frame_, state_); }
    /// How many times the panel's cached picture was drawn.
    int pictureDraws() { return panel->bitmapCache() ? panel->bitmapCache()->draws : 0; }
    /// The frame drawn against the same tree drawn without reused pictures.
    testsupport::ImageDiff againstPlain() {
        Renderer::setReusePictures(false);
        Renderer::renderStage(*stage_, plain_);
        Renderer::setReusePictures(true);
        return compareImages(frame_, plain_);
    }

    std::shared_ptr<ClipLibrary> lib_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Sprite> panel;
    std::shared_ptr<Shape> box;
    std::shared_ptr<MovieClip> flip;
    std::shared_ptr<TextField> label;
    cairo_surface_t* frame_;
    cairo_surface_t* plain_;
    Renderer::FrameState state_;
};

TEST(BitmapCachingTest, TheCachedPanelRedrawsWhenItsContentChangesAndMatchesTheDirectDrawing) {
    struct Case {
        const char* what;
        std::function<void(PanelScene&)> change;
    };
    const std::vector<Case> cases = {
        {"a child moves", [](PanelScene& t) { t.box->setX(70); }},
        {"a clip changes frame", [](PanelScene& t) { t.flip->gotoAndStop(2); }},
        {"a text changes", [](PanelScene& t) { t.label->setText("1,234"); }},
        {"a colour changes", [](PanelScene& t) { t.box->setColorTransform(ColorTransform(1, 1, 1, 1, -200, 0, 0)); }},
        {"a drawing changes", [](PanelScene& t) { t.box->graphics().drawRect(-20, -5, 10, 10); }},
        {"a child is added", [](PanelScene& t) { t.panel->addChild(std::make_shared<Shape>()); }},
    };
    for (const Case& c : cases) {
        PanelScene t;
        t.warm();
        t.frame();
        const int kept = t.pictureDraws();
        ASSERT_NE(kept, 0) << c.what;
        t.frame();
        EXPECT_EQ(t.pictureDraws(), kept) << c.what << ": nothing changed yet";
        c.change(t);
        t.frame();
        const int redrawn = t.pictureDraws();
        EXPECT_NE(redrawn, kept) << c.what << ": the picture is redrawn";
        EXPECT_LE(t.againstPlain().maxChannel, 2) << c.what;
        t.frame();
        EXPECT_EQ(t.pictureDraws(), redrawn) << c.what << ": and then kept";
    }
}

TEST(BitmapCachingTest, MovingOrFadingThePanelReusesItsPictureAndUnchangedFramesAreNotDrawn) {
    PanelScene t;
    t.warm();
    t.frame();
    const int kept = t.pictureDraws();
    ASSERT_NE(kept, 0);
    // Nothing changed: the frame is not drawn at all.
    const uint64_t drawnAt = t.state_.stageSerial;
    t.frame();
    EXPECT_EQ(t.state_.stageSerial, drawnAt);

    t.panel->setX(50);
    t.panel->setY(25);
    t.frame();
    EXPECT_NE(t.state_.stageSerial, drawnAt) << "the frame is drawn";
    EXPECT_EQ(t.pictureDraws(), kept) << "moved, not redrawn";
    EXPECT_LE(t.againstPlain().maxChannel, 2);
    // Faded, the picture is painted as one layer (overlaps inside do not show through each other).
    t.panel->setAlpha(0.6);
    t.frame();
    EXPECT_EQ(t.pictureDraws(), kept) << "faded, not redrawn";
    t.panel->setAlpha(1);

    // A zoom draws the picture again at the new scale (directly in the first frame of that scale).
    t.panel->setScaleX(1.5);
    t.panel->setScaleY(1.5);
    t.warm();
    EXPECT_NE(t.pictureDraws(), kept);
    EXPECT_LE(t.againstPlain().maxChannel, 2);

    // A picture shown inside the panel and then changed in place redraws it too.
    auto pic = std::make_shared<BitmapData>(8, 8, true, 0xFF00FF00);
    t.panel->addChild(std::make_shared<Bitmap>(pic));
    t.frame();
    const int withPicture = t.pictureDraws();
    pic->fillRect(pic->rect(), 0xFFFF0000);
    t.frame();
    EXPECT_NE(t.pictureDraws(), withPicture);
    EXPECT_LE(t.againstPlain().maxChannel, 2);
}

TEST(BitmapCachingTest, ScaledBitmapsAreResampledOncePerScale) {
    PanelScene t;
    t.panel->setCacheAsBitmap(false);
    const size_t before = BitmapData::scaledBytes();
    t.frame();
    EXPECT_EQ(BitmapData::scaledBytes(), before) << "a scale seen once is drawn directly";
    t.warm();
    const size_t kept = BitmapData::scaledBytes();
    EXPECT_GT(kept, before) << "seen again: kept as a copy";
    EXPECT_LE(t.againstPlain().maxChannel, 2);
    // A zoom: a new scale every frame, more of them than a picture keeps copies. No copy is made
    // meanwhile and the one at hand stays, to be shown resampled; once the zoom settles, the picture
    // is shown from a copy at its scale.
    for (int i = 1; i <= 8; ++i) {
        t.panel->setScaleX(1 + 0.07 * i), t.panel->setScaleY(1 + 0.07 * i);
        t.frame();
        EXPECT_EQ(BitmapData::scaledBytes(), kept) << "zoom frame " << i;
    }
    t.frame();
    EXPECT_GT(BitmapData::scaledBytes(), kept) << "settled: a copy at the new scale";
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    Renderer::redrawStage(*t.stage_, whole);
    EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << "nothing shown resampled is left";
    cairo_surface_destroy(whole);
}

// A bitmap held at one scale that shows a new picture (the next picture of an animation) draws it
// as it is drawn without kept pictures, not resampled to the nearest pixel from a picture at
// another scale (that is only for frames whose scale changes).
TEST(BitmapCachingTest, ANewPictureAtAHeldScaleIsDrawnAsItsCopyWillBe) {
    PanelScene t;
    auto picture = [](uint32_t colour) {
        auto d = std::make_shared<BitmapData>(40, 30, true, 0);
        d->fillRect(Rectangle(3, 4, 21, 17), colour);
        d->fillRect(Rectangle(12, 9, 19, 15), 0x80FFFFFF);
        return d;
    };
    auto first = picture(0xFF1E88E5), next = picture(0xFFE53935);
    auto shown = t.stage_->add(std::make_shared<Bitmap>(first, true));
    shown->setX(20), shown->setY(15);
    shown->setScaleX(3.1), shown->setScaleY(3.1);
    for (int i = 0; i < 4; ++i) t.frame();
    shown->setBitmapData(next);
    t.frame();
    EXPECT_LE(t.againstPlain().maxChannel, 2) << "its first frame";
    t.frame();
    EXPECT_LE(t.againstPlain().maxChannel, 2) << "from its copy";
}

// A picture too large to keep copies of is drawn from itself; while a zoom shows it at a new scale
// every frame it is shown from its own pixels resampled, and once the zoom settles it is drawn from
// itself again. Every frame equals the same frame drawn whole.
TEST(BitmapCachingTest, ALargePictureZoomedIsShownFromItsPixelsUntilTheZoomSettles) {
    PanelScene t;
    auto large = std::make_shared<BitmapData>(1100, 1000, true, 0);
    large->fillRect(Rectangle(0, 0, 400, 300), 0xFF43A047);
    large->fillRect(Rectangle(150, 100, 500, 250), 0x80E53935);
    auto big = t.stage_->add(std::make_shared<Bitmap>(large, true));
    big->setX(60), big->setY(90);
    big->setScaleX(0.6), big->setScaleY(0.6);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    auto sameAsWhole = [&](const std::string& what) {
        Renderer::redrawStage(*t.stage_, whole);
        EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << what;
    };
    for (int i = 0; i < 3; ++i) t.frame();
    const size_t copies = BitmapData::scaledBytes();
    for (int i = 1; i <= 4; ++i) {
        big->setScaleX(0.6 + 0.071 * i), big->setScaleY(0.6 + 0.053 * i);
        t.frame();
        sameAsWhole("zoom frame " + std::to_string(i));
    }
    t.frame();
    sameAsWhole("settled");
    EXPECT_EQ(BitmapData::scaledBytes(), copies) << "no copy of it is kept";
    EXPECT_LE(t.againstPlain().maxChannel, 2) << "settled, drawn from itself";
    cairo_surface_destroy(whole);
}

// A picture painted scaled straight into a frame (a zoom showing the pictures at hand) gives the
// pixels cairo gives painting it over the same frame with the nearest filter, painted whole or cell
// by cell, reduced or enlarged.
TEST(BitmapCachingTest, PicturesPaintedScaledEqualCairosNearestFilter) {
    // Transparent margins, a soft gradient, opaque bars with a hole between them, a translucent dot.
    cairo_surface_t* canvas = TiledPicture::canvas(44, 34);
    cairo_t* cr = cairo_create(canvas);
    cairo_pattern_t* fade = cairo_pattern_create_linear(3, 0, 40, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0.9, 0.2, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0.1, 0.4, 0.9, 1);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, 3, 2, 38, 9);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    cairo_set_source_rgb(cr, 0.2, 0.7, 0.3);
    cairo_rectangle(cr, 4, 12, 14, 18);
    cairo_rectangle(cr, 24, 12, 15, 18);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 0.9, 0.2, 0.5);
    cairo_arc(cr, 21, 22, 7.5, 0, 6.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    TiledPicture p;
    p.adopt(canvas);
    ASSERT_TRUE(p.surface);
    const int w = 160, h = 150;
    auto backdrop = [&] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* c = cairo_create(s);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.1, 0.1, 0.3);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.6, 0.2);
        cairo_set_source(c, g);
        cairo_paint(c);
        cairo_pattern_destroy(g);
        cairo_destroy(c);
        cairo_surface_flush(s);
        return s;
    };
    // Scales and offsets whose pixel centres fall well between the picture's pixels (no ties).
    for (const double k : {0.5, 1.25, 2.5, 4.0}) {
        for (const int cell : {0, 16}) {
            const double ox = 3.3 - p.x * k, oy = 5.45 - p.y * k;
            cairo_surface_t* expected = backdrop();
            cairo_t* c = cairo_create(expected);
            cairo_translate(c, ox, oy);
            cairo_scale(c, k, k);
            cairo_set_source_surface(c, p.surface, -p.sx, -p.sy);
            cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
            cairo_paint(c);
            cairo_destroy(c);
            cairo_surface_t* painted = backdrop();
            TiledPicture::Scaled at;
            p.place(k, k, ox, oy, 0, w, at);
            unsigned char* data = cairo_image_surface_get_data(painted);
            const int stride = cairo_image_surface_get_stride(painted);
            if (cell == 0) {
                p.compositeScaled(data, stride, 0, 0, at, 0, 0, w, h);
            } else {
                for (int y = 0; y < h; y += cell)
                    for (int x = 0; x < w; x += cell)
                        p.compositeScaled(data, stride, 0, 0, at, x, y, x + cell, y + cell);
            }
            cairo_surface_mark_dirty(painted);
            EXPECT_EQ(compareImages(painted, expected).maxChannel, 0) << "scale " << k << ", cells " << cell;
            cairo_surface_destroy(expected);
            cairo_surface_destroy(painted);
        }
    }
}

// Frames drawn by their damage equal the same frames drawn whole, whatever changed: inside the
// cached panel, and in uncached objects beside it (a text, a picture changed in place, a mask that
// lives elsewhere in the tree, a mask let go, a shape made a mask, a colour change, a new order,
// objects added, removed or hidden), each change's first frame as well as the settled one, and
// content that moves in every frame (a playing clip, a counter, a tween, a pan, a zoom).
TEST(BitmapCachingTest, FramesDrawnByDamageEqualThemDrawnWhole) {
    PanelScene t;
    auto side = t.stage_->add(std::make_shared<Sprite>());
    side->setX(20);
    side->setY(140);
    auto dot = side->add(std::make_shared<Shape>());
    dot->graphics().beginFill(0xFF7043);
    dot->graphics().drawCircle(10, 10, 8);
    auto text = side->add(std::make_shared<TextField>());
    text->setText("100");
    text->setX(30);
    auto pic = std::make_shared<BitmapData>(12, 12, true, 0xFF26A69A);
    auto bmp = side->add(std::make_shared<Bitmap>(pic));
    bmp->setX(90);
    // A smoothed picture, resampled once per scale (shown from the pictures at hand while zoomed).
    auto drawn = std::make_shared<BitmapData>(10, 8, true, 0xC0EC407A);
    drawn->fillRect(Rectangle(2, 1, 5, 4), 0xFF1E88E5);
    auto smooth = side->add(std::make_shared<Bitmap>(drawn, true));
    smooth->setX(150);
    smooth->setY(-20);
    smooth->setScaleX(1.3), smooth->setScaleY(1.3);
    auto veiled = side->add(std::make_shared<Shape>());
    veiled->graphics().beginFill(0x5C6BC0);
    veiled->graphics().drawRect(120, 0, 50, 40);
    // The masks live in containers of their own that nothing else changes.
    auto holder = t.stage_->add(std::make_shared<Sprite>());
    auto veil = holder->add(std::make_shared<Shape>());  // the mask, elsewhere in the tree
    veil->graphics().beginFill(0xFFFFFF);
    veil->graphics().drawRect(0, 0, 20, 20);
    veil->setX(140);
    veil->setY(140);
    veiled->setMask(veil);
    auto patch = holder->add(std::make_shared<Shape>());  // shown, then made a mask
    patch->graphics().beginFill(0xAB47BC);
    patch->graphics().drawRect(0, 0, 24, 16);
    patch->setX(160);
    patch->setY(10);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    auto sameAsWhole = [&](const std::string& what) {
        Renderer::redrawStage(*t.stage_, whole);
        EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << what;
    };
    std::shared_ptr<Shape> added;
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"dot moved", [&] { dot->setX(dot->x() + 3.25); }},
        {"text changed", [&] { text->setText("12345"); }},
        {"picture changed in place", [&] { pic->fillRect(Rectangle(0, 0, 6, 6), 0xFFFFFFFF); }},
        {"mask moved", [&] { veil->setX(150); }},
        {"mask let go", [&] { veiled->setMask(nullptr); }},
        {"shape made a mask", [&] { veiled->setMask(patch); }},
        {"coloured", [&] { side->setColorTransform(ColorTransform(0.5, 1, 1, 1, 0, 40, 0)); }},
        {"reordered", [&] { side->setChildIndex(dot.get(), side->numChildren() - 1); }},
        {"hidden", [&] { bmp->setVisible(false); }},
        {"shown", [&] { bmp->setVisible(true); }},
        {"removed", [&] { side->removeChild(text.get()); }},
        {"added",
         [&] {
             added = side->add(std::make_shared<Shape>());
             added->graphics().beginFill(0xFFEE58);
             added->graphics().drawRect(60, 30, 10, 10);
         }},
        {"inside the cached panel", [&] { t.box->setX(70); }},
        {"panel faded", [&] { t.panel->setAlpha(0.5); }},
        {"panel scaled", [&] { t.panel->setScaleX(0.8); }},
    };
    for (int i = 0; i < 3; ++i) t.frame();  // pictures made at the first scale settle
    for (const auto& [what, change] : changes) {
        change();
        t.frame();
        if (what == "dot moved") {
            double area = 0;
            for (const Rectangle& r : t.state_.damage) area += r.width * r.height;
            EXPECT_LT(area, 0.1 * 200 * 200) << "a small change repaints a small part";
        }
        sameAsWhole(what + ", first frame");
        t.frame();  // what was first drawn directly at a new scale shows from its picture
        sameAsWhole(what);
    }
    t.panel->setAlpha(1);
    t.flip->play();
    const std::vector<std::pair<std::string, std::function<void(int)>>> moving = {
        {"a playing clip", [&](int) { t.flip->advanceTimeline(); }},
        {"a counter", [&](int i) { text->setText(std::to_string(100 + 37 * i)); }},
        {"a tween", [&](int i) { dot->setX(4 + 1.37 * i); }},
        {"a pan", [&](int i) { side->setX(20 + (i % 2 ? 3 : -2) + 0.5 * i); }},
        {"a zoom", [&](int i) { t.panel->setScaleX(0.8 + 0.05 * i), t.panel->setScaleY(0.8 + 0.05 * i); }},
        {"a zoomed picture", [&](int i) { smooth->setScaleX(1.3 + 0.21 * i), smooth->setScaleY(1.3 + 0.17 * i); }},
    };
    for (const auto& [what, move] : moving) {
        for (int i = 0; i < 6; ++i) {
            move(i);
            t.frame();
            sameAsWhole(what + ", frame " + std::to_string(i));
        }
        t.frame();
        sameAsWhole(what + ", settled");
    }
    cairo_surface_destroy(whole);
}

// Pictures are painted only where no later one covers a cell with opaque pixels. What lies under
// a cover and changes there stays hidden, and shows once the cover moves off; a cover with a
// transparent hole, one a cached panel, one over only parts of cells, and a half-transparent layer
// over them (painted by cairo, after the pictures held back) keep every frame the same as drawn
// whole and as drawn without pictures.
TEST(BitmapCachingTest, PicturesUnderOpaqueCoversKeepFramesExact) {
    PanelScene t;
    auto ground = std::make_shared<BitmapData>(120, 90, true, 0xFF3949AB);
    ground->fillRect(Rectangle(0, 0, 120, 4), 0x00000000);  // a transparent edge: mixed tiles
    auto under = t.stage_->add(std::make_shared<Bitmap>(ground));
    under->setX(20);
    under->setY(96);
    auto coverPixels = std::make_shared<BitmapData>(48, 40, true, 0xFFFB8C00);
    coverPixels->fillRect(Rectangle(16, 16, 16, 8), 0x00000000);  // a hole: what is under shows there
    auto cover = t.stage_->add(std::make_shared<Bitmap>(coverPixels));
    cover->setX(33);
    cover->setY(101);
    auto card = t.stage_->add(std::make_shared<Sprite>());  // a cached opaque cover
    card->graphics().beginFill(0x7CB342);
    card->graphics().drawRect(0, 0, 40, 32);
    card->graphics().endFill();
    card->setCacheAsBitmap(true);
    card->setX(96);
    card->setY(140);
    auto glass = t.stage_->add(std::make_shared<Bitmap>(std::make_shared<BitmapData>(50, 30, true, 0xFF00ACC1)));
    glass->setAlpha(0.5);
    glass->setX(60);
    glass->setY(110);
    auto top = t.stage_->add(std::make_shared<Bitmap>(std::make_shared<BitmapData>(20, 20, true, 0xFFD81B60)));
    top->setX(70);
    top->setY(120);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    auto exact = [&](const std::string& what) {
        Renderer::redrawStage(*t.stage_, whole);
        EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << what;
        EXPECT_LE(t.againstPlain().maxChannel, 2) << what;
    };
    for (int i = 0; i < 3; ++i) t.frame();
    exact("settled");
    const std::vector<std::pair<std::string, std::function<void(int)>>> steps = {
        {"the ground changes under the cover",
         [&](int i) { ground->fillRect(Rectangle(14 + i, 8, 20, 20), 0xFF000000 | uint32_t(0x203040 * (i + 1))); }},
        {"the ground changes under the cached cover",
         [&](int i) { ground->fillRect(Rectangle(80, 50 + i, 30, 20), 0xFFE53935 - uint32_t(0x1000 * i)); }},
        {"the cover moves off by whole pixels", [&](int i) { cover->setX(33 + 8 * (i + 1)); }},
        {"the cached cover moves off", [&](int i) { card->setY(140 + 5 * (i + 1)); }},
        {"the cover comes back between pixels", [&](int i) { cover->setX(70 - 7 * i + 0.25); }},
        {"the cover is hidden and shown", [&](int i) { cover->setVisible(i % 2 == 1); }},
    };
    for (const auto& [what, step] : steps) {
        for (int i = 0; i < 4; ++i) {
            step(i);
            t.frame();
            exact(what + ", frame " + std::to_string(i));
        }
        t.frame();
        exact(what + ", settled");
    }
    cairo_surface_destroy(whole);
}

// Frames drawn by damage equal whole redraws while a small group bobs by fractions of a pixel (its
// pieces compared one by one), with its text changing, and while a clip loops through unnamed
// shapes that come back as the same shapes.
TEST(BitmapCachingTest, BobbingGroupsAndLoopingShapesDrawnByDamageEqualThemDrawnWhole) {
    PanelScene t;
    auto bob = t.stage_->add(std::make_shared<Sprite>());
    bob->setX(40.3);
    bob->setY(150.6);
    auto plate = bob->add(std::make_shared<Shape>());
    plate->graphics().lineStyle(1.5, 0x6D4C41);
    plate->graphics().beginFill(0xFFF3E0);
    plate->graphics().drawRoundRect(0, 0, 64, 22, 6);
    auto roof = bob->add(std::make_shared<Shape>());
    roof->graphics().beginFill(0xE53935);
    roof->graphics().drawCircle(12, -3, 5);
    auto sign = bob->add(std::make_shared<TextField>());
    sign->setSize(50, 20);
    sign->setText("ab");
    sign->setX(6);
    auto spin = t.stage_->add(t.lib_->create("Spin"));
    spin->stop();
    spin->setX(150.5);
    spin->setY(152);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    const std::vector<std::pair<std::string, std::function<void(int)>>> moving = {
        {"a bob", [&](int i) { bob->setY(150.6 - 2.7 * std::sin(0.9 * i)); }},
        {"a group bobbing, its text changing",
         [&](int i) { bob->setY(150.6 + 0.4 * i), sign->setText(i % 2 ? "ab" : "abc"); }},
        {"a group bobbing over the cached panel", [&](int i) { bob->setY(100.2 + 0.35 * i); }},
        {"a looping clip of unnamed shapes", [&](int i) { spin->gotoAndStop(i % 3 + 1); }},
        {"a bob beside a looping clip", [&](int i) { bob->setX(40.3 + 0.3 * i), spin->gotoAndStop(3 - i % 3); }},
    };
    for (int i = 0; i < 3; ++i) t.frame();
    for (const auto& [what, move] : moving) {
        for (int i = 0; i < 9; ++i) {
            move(i);
            t.frame();
            Renderer::redrawStage(*t.stage_, whole);
            EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << what << ", frame " << i;
        }
    }
    cairo_surface_destroy(whole);
}

// A looping animation's pictures come back as the shapes they were: each is drawn from its vectors
// once, in the frame it first shows, and kept from the next time on.
TEST(BitmapCachingTest, ALoopingClipsShapesAreDrawnOnceAndShownFromTheirPictures) {
    PanelScene t;
    auto spin = t.stage_->add(t.lib_->create("Spin"));
    spin->setX(20.25);
    spin->setY(170);
    std::vector<std::shared_ptr<DisplayObject>> looks;
    for (int i = 0; i < 12; ++i) {
        if (i) spin->advanceTimeline();
        t.frame();
        if (i < 3) looks.push_back(spin->getChildAt(0));
        EXPECT_EQ(spin->getChildAt(0), looks[size_t(i % 3)]) << "frame " << i;
        Renderer::redrawStage(*t.stage_, t.plain_);
        EXPECT_EQ(compareImages(t.frame_, t.plain_).maxChannel, 0) << "frame " << i;
    }
    for (const auto& look : looks) {
        ASSERT_TRUE(look->bitmapCache());
        EXPECT_EQ(look->bitmapCache()->draws, 1);
    }
}

// What changes inside a hidden subtree (a child moved, a grandchild recoloured) shows when the
// subtree is shown again, though no frame walked it meanwhile.
TEST(BitmapCachingTest, ChangesMadeWhileHiddenShowWhenShownAgain) {
    PanelScene t;
    auto group = t.stage_->add(std::make_shared<Sprite>());
    auto inner = group->add(std::make_shared<Sprite>());
    auto dot = inner->add(std::make_shared<Shape>());
    dot->graphics().beginFill(0xFF7043);
    dot->graphics().drawRect(0, 0, 12, 12);
    dot->setX(20);
    dot->setY(150);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    for (int i = 0; i < 3; ++i) t.frame();
    group->setVisible(false);
    t.frame();
    dot->setX(150);  // far from where it was: outside every area recorded before
    dot->setColorTransform(ColorTransform(1, 1, 1, 1, 0, 0, 90));
    t.frame();
    t.frame();
    group->setVisible(true);
    t.frame();
    t.frame();
    Renderer::redrawStage(*t.stage_, whole);
    EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0);
    cairo_surface_destroy(whole);
}

// Faults of drawing by damage that only show in some frames: a picture the budget let go is made
// again at the object's present sub-pixel place (its old pixels must not stay beside the new ones
// where the damage covers only part of it), and one picture shown by two bitmaps at two scales
// keeps both copies, so a still screen repaints nothing.
TEST(BitmapCachingTest, PicturesMadeAgainAndPicturesAtTwoScalesKeepFramesExact) {
    PanelScene t;
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    for (int i = 0; i < 3; ++i) t.frame();
    // The panel drifts by a fraction of a pixel: its picture, made at a whole pixel, is reused.
    t.panel->setX(30.4);
    t.frame();
    // The budget lets the panel's picture go in a frame that does not show it...
    BitmapCache::setBudget(1);
    auto speck = t.stage_->add(std::make_shared<Shape>());
    speck->graphics().beginFill(0xFFFFFF);
    speck->graphics().drawRect(180, 180, 3, 3);
    t.frame();
    BitmapCache::setBudget(0);
    ASSERT_FALSE(t.panel->bitmapCache()->valid);
    // ...and a change over a corner of the panel makes it again, at its present phase.
    speck->setX(-40);
    speck->setY(-55);
    t.frame();
    Renderer::redrawStage(*t.stage_, whole);
    EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << "no seam between old and new pictures";

    auto shared = std::make_shared<BitmapData>(10, 10, true, 0xFF3949AB);
    auto one = t.stage_->add(std::make_shared<Bitmap>(shared, true));
    auto two = t.stage_->add(std::make_shared<Bitmap>(shared, true));
    one->setScaleX(1.5), one->setScaleY(1.5), one->setY(170);
    two->setScaleX(2.5), two->setScaleY(2.5), two->setX(40), two->setY(165);
    for (int i = 0; i < 4; ++i) t.frame();
    t.frame();
    EXPECT_TRUE(t.state_.damage.empty()) << "a still screen repaints nothing";
    Renderer::redrawStage(*t.stage_, whole);
    EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0);
    cairo_surface_destroy(whole);
}

}  // namespace

namespace {

// A square that notes the most pixels the caches held while it was drawn.
struct BudgetProbe : Shape {
    static inline size_t most = 0;
    BudgetProbe() {
        graphics().beginFill(0x26A69A);
        graphics().drawRect(0, 0, 60, 60);
        graphics().endFill();
    }
    void renderSelf(cairo_t* cr, const RenderContext& ctx) override {
        most = std::max(most, KeptPicture::totalPixels());
        Shape::renderSelf(cr, ctx);
    }
};

// `n` cached 90 x 90 panels, each holding a budget probe, laid out two by two in a 200 x 200 frame
// (the fifth and on over the first four).
std::vector<std::shared_ptr<Sprite>> probePanels(Stage& stage, int n) {
    std::vector<std::shared_ptr<Sprite>> panels;
    for (int i = 0; i < n; ++i) {
        auto p = stage.add(std::make_shared<Sprite>());
        p->graphics().beginFill(0x5E35B1 + i * 0x10);
        p->graphics().drawRect(0, 0, 90, 90);
        p->graphics().endFill();
        p->add(std::make_shared<BudgetProbe>())->setX(10);
        p->setX(10 + (i % 2) * 100);
        p->setY(10 + (i % 4) / 2 * 100);
        p->setCacheAsBitmap(true);
        panels.push_back(p);
    }
    return panels;
}

}  // namespace

// A frame that makes many pictures (a new part of the field comes into view, a new scale) lets go
// of pictures earlier frames painted before it makes more, not only after it has drawn; its frames
// stay equal to whole redraws.
TEST(BitmapCachingTest, AFrameMakingManyPicturesStaysWithinTheBudget) {
    PanelScene t;
    t.panel->setVisible(false);
    std::vector<std::shared_ptr<Sprite>> panels = probePanels(*t.stage_, 8);
    for (int i = 0; i < 8; ++i) panels[size_t(i)]->setVisible(i < 4);
    const size_t budget = 4 * 94 * 94 + 2000;  // the four panels in view, about 92 x 92 pixels each
    KeptPicture::setBudgetPixels(budget);
    for (int i = 0; i < 4; ++i) t.frame();
    ASSERT_GE(KeptPicture::totalPixels(), 4 * 90 * 90u) << "the four panels are kept";
    for (int i = 0; i < 8; ++i) panels[size_t(i)]->setVisible(i >= 4);
    BudgetProbe::most = 0;
    for (int i = 0; i < 4; ++i) t.frame();
    EXPECT_LE(BudgetProbe::most, budget);
    EXPECT_LE(KeptPicture::totalPixels(), budget);
    KeptPicture::setBudgetPixels(0);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    Renderer::redrawStage(*t.stage_, whole);
    EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0);
    cairo_surface_destroy(whole);
}

namespace {

/// A view larger than a 200 x 200 window, with gaps between its pieces, panned over what lies
/// under it (the stage colour, a solid backdrop with a cloud over it, a backdrop of two colours)
/// under a bar whose text changes, a still badge and an opaque panel with a text.
struct PanScene {
    enum class Under { StageColour, SolidBackdrop, TwoColours, FadedParent };
    explicit PanScene(Under under) : stage(std::make_shared<Stage>()) {
        stage->setScaleMode(StageScaleMode::NoScale);
        stage->setWindowSize(200, 200);
        stage->setColor(0x203040);
        layer = stage->add(std::make_shared<Sprite>());
        if (under == Under::SolidBackdrop || under == Under::TwoColours) {
            auto back = layer->add(std::make_shared<Shape>());
            back->graphics().beginFill(0x9ED8F0);
            back->graphics().drawRect(-50, -50, 300, 300);
            if (under == Under::TwoColours) {
                back->graphics().beginFill(0x7CB342);
                back->graphics().drawRect(-50, 100, 300, 150);
            }
            back->setCacheAsBitmap(true);
            cloud = layer->add(std::make_shared<Shape>());
            cloud->graphics().beginFill(0xFFFFFF, 0.8);
            cloud->graphics().drawEllipse(0, 0, 60, 24);
            cloud->setX(30);
            cloud->setY(20);
        }
        if (under == Under::FadedParent) layer->setAlpha(0.6);
        view = layer->add(std::make_shared<Sprite>());
        // The pieces in a group of their own that never changes: only the view moves.
        auto pieces = view->add(std::make_shared<Sprite>());
        for (int i = 0; i < 12; ++i) {
            auto piece = pieces->add(std::make_shared<Shape>());
            piece->graphics().beginFill(0xE53935 + 0x1530 * i);
            piece->graphics().drawCircle(0, 0, 14 + i % 9);
            piece->setX(20 + 75 * (i % 4) + 0.3 * i);
            piece->setY(25 + 70 * (i / 4) + 0.45 * i);
        }
        auto pic = std::make_shared<BitmapData>(20, 14, true, 0xC08E24AA);
        bitmap = view->add(std::make_shared<Bitmap>(pic, true));
        bitmap->setX(100.5);
        bitmap->setY(120.25);
        label = view->add(std::make_shared<TextField>());
        label->setText("view");
        label->setX(60);
        label->setY(150);
        view->setX(-20);
        view->setY(-10);
        auto bar = stage->add(std::make_shared<Sprite>());
        bar->graphics().beginFill(0x37474F, 0.9);
        bar->graphics().drawRect(0, 0, 200, 24);
        count = bar->add(std::make_shared<TextField>());
        count->setText("0");
        count->setSize(80, 20);
        // A still badge over the view whose left edge lies two pixels before a cell: pixels moved
        // four to the right must not cover the columns it shows at its own place.
        auto badge = stage->add(std::make_shared<Shape>());
        badge->graphics().beginFill(0xFFC107, 0.7);
        badge->graphics().drawRect(0, 0, 20, 12);
        badge->setX(30);
        badge->setY(49);
        // An opaque panel over the view, in two halves with a gap that shows the view, and a text on
        // it: the pixels under the halves stay, those in the gap move.
        auto panel = stage->add(std::make_shared<Shape>());
        panel->graphics().beginFill(0x5D4037);
        panel->graphics().drawRoundRect(0, 0, 56, 44, 10);
        panel->graphics().drawRoundRect(62, 0, 58, 44, 10);
        panel->setX(40);
        panel->setY(140);
        note = stage->add(std::make_shared<TextField>());
        note->setText("A");
        note->setSize(60, 20);
        note->setX(50);
        note->setY(150);
        // Over the view, pictures that are transparent in places (the moved pixels show through
        // there): a large outline, and a picture at its own size whose lower half is clear.
        outline = stage->add(std::make_shared<Shape>());
        outline->graphics().lineStyle(3, 0xFFFFFF);
        outline->graphics().drawRect(12, 34, 170, 96);
        auto half = std::make_shared<BitmapData>(40, 40, true, 0);
        half->fillRect(Rectangle(0, 0, 40, 18), 0xFF26A69A);
        stamp = stage->add(std::make_shared<Bitmap>(half, false));
        stamp->setX(140);
        stamp->setY(60);
        frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
        whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    }
    ~PanScene() {
        cairo_surface_destroy(frame);
        cairo_surface_destroy(whole);
    }
    void draw() { Renderer::renderStageIfChanged(*stage, frame, state); }
    int againstWhole() {
        Renderer::redrawStage(*stage, whole);
        return compareImages(frame, whole).maxChannel;
    }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> layer, view;
    std::shared_ptr<Shape> cloud, outline;
    std::shared_ptr<Bitmap> bitmap, stamp;
    std::shared_ptr<TextField> label, count, note;
    cairo_surface_t* frame;
    cairo_surface_t* whole;
    Renderer::FrameState state;
};

}  // namespace

// A view moved by whole pixels has its last pixels moved: over the stage colour or a solid backdrop
// the frame repaints far less than the window, over anything else it repaints what it must; in a
// faded parent (what lies under shows through everywhere) nothing is moved. Every frame equals the
// whole redraw, with moves inside the view, a cloud drifting between the backdrop and the view, a
// text changing over it, pictures over it transparent in places (changing and moving too), pans by a fraction of a
// pixel between, and pans that bring pieces of a group that never changes in from beyond the window.
TEST(BitmapCachingTest, PannedFramesMovePixelsWhereThatIsExact) {
    using Under = PanScene::Under;
    const std::vector<std::pair<Under, const char*>> unders = {{Under::StageColour, "stage colour"},
                                                               {Under::SolidBackdrop, "solid backdrop"},
                                                               {Under::TwoColours, "two colours"},
                                                               {Under::FadedParent, "faded parent"}};
    const std::vector<std::pair<double, double>> pans = {{1, 0},   {-1, 0}, {0, 1},   {0, -1}, {4, -3},
                                                         {0.5, 0}, {-6, 2}, {-30, 0}, {30, 0}};
    for (const auto& [under, name] : unders) {
        PanScene t(under);
        for (int i = 0; i < 3; ++i) t.draw();
        int scrolled = 0;
        for (size_t i = 0; i < pans.size(); ++i) {
            const auto [dx, dy] = pans[i];
            t.view->setX(t.view->x() + dx);
            t.view->setY(t.view->y() + dy);
            if (i % 2) t.bitmap->setX(t.bitmap->x() + 1);               // a move inside the view
            if (i % 3 == 1) t.count->setText(std::to_string(i * 111));  // changes over it
            if (i % 2 == 0) t.note->setText(std::string(i + 1, 'B'));
            if (t.cloud && i % 2 == 0) t.cloud->setX(t.cloud->x() + 1.5);
            if (i == 4) t.stamp->bitmapData()->fillRect(Rectangle(0, 22, 40, 18), 0xFF5E35B1);  // now clear on top
            if (i == 2) t.stamp->bitmapData()->fillRect(Rectangle(0, 0, 40, 18), 0);
            if (i == 6) t.outline->setX(t.outline->x() + 1.5);
            t.draw();
            const bool whole = dx == std::round(dx) && dy == std::round(dy);
            if (!t.state.scrolled.isEmpty()) ++scrolled;
            if (whole && under != Under::FadedParent && under != Under::TwoColours) {
                // Over the clear parts of the pictures over the view nothing is repainted.
                EXPECT_LT(t.state.repaintedPixels, 0.7 * 200 * 200) << name << ", pan " << i;
            }
            EXPECT_EQ(t.againstWhole(), 0) << name << ", pan " << i;
        }
        EXPECT_EQ(scrolled > 0, under != Under::FadedParent) << name;
    }
}

// A backdrop drawn first over the whole window hides the stage colour, which is not painted under
// it; where the backdrop leaves part of the window, is faded, or is shown resampled while it is
// zoomed, the stage colour is painted as before. Frames drawn by damage equal whole redraws made
// over other pixels, and the first frame on a new surface blends what it draws over the backdrop.
TEST(BitmapCachingTest, TheStageColourIsPaintedOnlyWhereItMayShow) {
    auto stage = std::make_shared<Stage>();
    stage->setScaleMode(StageScaleMode::NoScale);
    stage->setWindowSize(200, 200);
    stage->setColor(0x203040);
    stage->add(std::make_shared<Sprite>())->setVisible(false);  // drawn before it, but hidden
    auto layer = stage->add(std::make_shared<Sprite>());
    auto back = layer->add(std::make_shared<Shape>());
    back->graphics().beginFill(0x9ED8F0);
    back->graphics().drawRect(0, 0, 240, 240);
    back->setX(-20), back->setY(-20);
    auto dot = layer->add(std::make_shared<Shape>());
    dot->graphics().beginFill(0xE53935, 0.7);
    dot->graphics().drawCircle(0, 0, 12);
    // A translucent bar drawn by cairo itself (a group's own drawing is not kept as a picture).
    auto bar = layer->add(std::make_shared<Sprite>());
    bar->graphics().beginFill(0x37474F, 0.8);
    bar->graphics().drawRect(0, 0, 200, 24);
    bar->add(std::make_shared<Shape>())->graphics().drawRect(0, 0, 4, 4);
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    Renderer::FrameState state;
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"covered", [] {}},
        {"moved, still covering", [&] { back->setX(-30); }},
        {"leaving an edge", [&] { back->setX(-45); }},
        {"zoomed", [&] { back->setX(-20), back->setScaleX(1.1), back->setScaleY(1.1); }},
        {"faded", [&] { back->setAlpha(0.5); }},
        {"covering again", [&] { back->setAlpha(1), back->setScaleX(1), back->setScaleY(1); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        for (int i = 0; i < 2; ++i) {
            dot->setX(40 + 50 * i), dot->setY(60 + 9 * i);  // a small damage beside the change
            Renderer::renderStageIfChanged(*stage, frame, state);
            cairo_t* cr = cairo_create(whole);
            cairo_set_source_rgb(cr, 1, 0, 1);
            cairo_paint(cr);
            cairo_destroy(cr);
            Renderer::redrawStage(*stage, whole);
            EXPECT_EQ(compareImages(frame, whole).maxChannel, 0) << what << ", frame " << i;
        }
    }
    // Drawn whole onto a new (clear) surface, the translucent bar is blended over the backdrop.
    cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    Renderer::redrawStage(*stage, fresh);
    EXPECT_EQ(compareImages(fresh, whole).maxChannel, 0);
    cairo_surface_destroy(fresh);
    cairo_surface_destroy(frame);
    cairo_surface_destroy(whole);
}

// A frame that shows more pictures than the budget holds (a phone's screen at the closest zoom)
// keeps what fits and draws the rest directly: the caches never hold more than the budget, the
// frames equal whole redraws, a still screen repaints nothing, and an enlarged picture of vector art
// with no room for its copy is drawn from its drawing (as sharp as its copy would be).
TEST(BitmapCachingTest, PicturesBeyondTheBudgetAreDrawnDirectly) {
    PanelScene t;
    t.panel->setVisible(false);
    BudgetProbe::most = 0;
    std::vector<std::shared_ptr<Sprite>> panels = probePanels(*t.stage_, 4);
    // A circle drawn into a 10 x 10 picture (its vector drawing kept), shown four times larger.
    Shape dot;
    dot.graphics().beginFill(0xFFB300);
    dot.graphics().drawCircle(5, 5, 4.5);
    auto art = std::make_shared<BitmapData>(10, 10, true, 0);
    art->draw(dot, Matrix(), {}, true);
    ASSERT_TRUE(art->drawing());
    auto big = t.stage_->add(std::make_shared<Bitmap>(art, true));
    big->setScaleX(4), big->setScaleY(4), big->setX(60), big->setY(60);
    const size_t budget = 2 * 94 * 94 + 2000;  // two of the four panels
    KeptPicture::setBudgetPixels(budget);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    for (int i = 0; i < 6; ++i) {
        t.frame();
        EXPECT_LE(KeptPicture::totalPixels(), budget);
        Renderer::redrawStage(*t.stage_, whole);
        EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << "frame " << i;
    }
    EXPECT_LE(BudgetProbe::most, budget);
    EXPECT_GE(KeptPicture::totalPixels(), 90 * 90u) << "what fits is kept";
    const auto keptPanels = std::count_if(panels.begin(), panels.end(),
                                          [](const auto& p) { return p->bitmapCache() && p->bitmapCache()->valid; });
    EXPECT_LT(keptPanels, 4) << "not every panel is kept";
    t.frame();
    EXPECT_TRUE(t.state_.damage.empty()) << "a still screen repaints nothing";
    panels[1]->setX(111);
    t.frame();
    Renderer::redrawStage(*t.stage_, whole);
    EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << "a panel drawn directly moved";
    EXPECT_LE(KeptPicture::totalPixels(), budget);
    KeptPicture::setBudgetPixels(1);  // no room for the enlarged copy either
    big->setScaleX(4.5), big->setScaleY(4.5);
    for (int i = 0; i < 3; ++i) t.frame();
    EXPECT_LE(t.againstPlain().maxChannel, 2) << "drawn from its drawing, not its pixels enlarged";
    panels[0]->setY(12);  // repaints part of the enlarged picture
    t.frame();
    Renderer::redrawStage(*t.stage_, whole);
    EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << "drawn from its drawing where the damage lies";
    KeptPicture::setBudgetPixels(0);
    cairo_surface_destroy(whole);
}

// The frames of an animation of vector art shown enlarged, more than the budget keeps copies of (a
// phone's screen at the closest zoom): each swap of pictures repaints only where the two have ink,
// not the whole of the bitmap's area, and the frames equal whole redraws.
TEST(BitmapCachingTest, AnAnimationBeyondTheBudgetRepaintsOnlyWhereItsFramesShow) {
    PanelScene t;
    t.panel->setVisible(false);
    // Four frames of 40 x 40, each a small dot at another place near the middle.
    std::vector<std::shared_ptr<BitmapData>> frames;
    for (int i = 0; i < 4; ++i) {
        auto f = std::make_shared<BitmapData>(40, 40, true, 0);
        Shape dot;
        dot.graphics().beginFill(0xFFB300);
        dot.graphics().drawCircle(17 + i * 2, 18, 2.5);
        f->draw(dot, Matrix(), {}, true);
        ASSERT_TRUE(f->drawing());
        frames.push_back(f);
    }
    auto clip = t.stage_->add(std::make_shared<Bitmap>(frames[0], true));
    clip->setScaleX(4.5), clip->setScaleY(4.5), clip->setX(10), clip->setY(10);
    KeptPicture::setBudgetPixels(1);  // no room for any copy
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    for (int i = 0; i < 3; ++i) t.frame();
    for (int i = 1; i < 9; ++i) {
        clip->setBitmapData(frames[size_t(i % 4)]);
        t.frame();
        EXPECT_LT(t.state_.repaintedPixels, 100 * 100u) << "swap " << i << ": the bitmap covers 180 x 180";
        Renderer::redrawStage(*t.stage_, whole);
        EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << "swap " << i;
    }
    KeptPicture::setBudgetPixels(0);
    cairo_surface_destroy(whole);
}

namespace {

// A ring with a thin outline.
void drawRing(Graphics& g) {
    g.lineStyle(1, 0x3949AB);
    g.beginFill(0xFFB300);
    g.drawCircle(6, 6, 5);
    g.endFill();
}

// The ring drawn into a 12 x 12 picture: vector art whose drawing is kept.
std::shared_ptr<BitmapData> ringArt() {
    Shape ring;
    drawRing(ring.graphics());
    auto art = std::make_shared<BitmapData>(12, 12, true, 0);
    art->draw(ring, Matrix(), {}, true);
    return art;
}

}  // namespace

// A picture of vector art keeps its drawing and makes its pixels from it when they are asked for:
// the same pixels every time, within the drawing's tolerance of the art drawn directly; shown
// enlarged, at its size and enlarged again (its pixels made in between), every frame drawn by damage
// equals the whole redraw.
// Drawn into another picture's drawing, it goes in as vector art: that picture enlarged is as sharp
// as the art drawn at the scale.
TEST(BitmapCachingTest, VectorArtIsKeptAsItsDrawingAndStaysSharpInsideOtherPictures) {
    auto art = ringArt();
    ASSERT_TRUE(art->drawing());
    Shape ring;
    drawRing(ring.graphics());
    auto direct = std::make_shared<BitmapData>(12, 12, true, 0);
    direct->setPixel32(0, 0, 0);  // not blank: keeps no drawing, its pixels are the art drawn directly
    direct->draw(ring, Matrix(), {}, true);
    ASSERT_FALSE(direct->drawing());
    EXPECT_LE(compareImages(art->surface(), direct->surface()).maxChannel, 2);
    const auto again = ringArt();
    EXPECT_EQ(compareImages(art->surface(), again->surface()).maxChannel, 0) << "the same pixels every time";

    PanelScene t;
    t.panel->setVisible(false);
    auto shown = ringArt();
    auto bmp = t.stage_->add(std::make_shared<Bitmap>(shown, true));
    bmp->setX(20.25), bmp->setY(30.5);
    // The ring inside a picture of a holder: that picture's drawing holds the ring as vector art.
    auto holder = std::make_shared<Sprite>();
    auto inner = holder->add(std::make_shared<Bitmap>(ringArt(), true));
    inner->setX(2), inner->setY(3);
    auto outer = std::make_shared<BitmapData>(16, 16, true, 0);
    outer->draw(*holder, Matrix(), {}, true);
    ASSERT_TRUE(outer->drawing());
    auto big = t.stage_->add(std::make_shared<Bitmap>(outer, true));
    big->setScaleX(6), big->setScaleY(6), big->setX(90), big->setY(60);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
    for (const double scale : {4.0, 4.0, 2.0, 1.0, 1.0, 3.0, 3.0, 3.0}) {
        bmp->setScaleX(scale), bmp->setScaleY(scale);
        if (scale == 2) shown->getPixel32(6, 6);  // its pixels made while a new scale is shown
        t.frame();
        Renderer::redrawStage(*t.stage_, whole);
        EXPECT_EQ(compareImages(t.frame_, whole).maxChannel, 0) << "at " << scale;
    }
    // The enlarged holder's picture against the ring drawn at that scale into a picture of its own.
    bmp->setVisible(false);
    auto sharp = std::make_shared<BitmapData>(96, 96, true, 0);
    sharp->draw(ring, Matrix(6, 0, 0, 6, 12, 18), {}, true);
    auto reference = t.stage_->add(std::make_shared<Bitmap>(sharp, true));
    reference->setX(90), reference->setY(60);
    big->setVisible(false);
    Renderer::redrawStage(*t.stage_, whole);
    reference->setVisible(false);
    big->setVisible(true);
    for (int i = 0; i < 3; ++i) t.frame();
    // (Its curves are flattened as finely as at the size it was drawn: edges lie within a pixel.)
    const testsupport::ImageDiff d = compareImages(t.frame_, whole);
    EXPECT_LE(d.shareOver32, 0.01) << "the ring inside is as sharp as drawn at the scale";
    cairo_surface_destroy(whole);
}
