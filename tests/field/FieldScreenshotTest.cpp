#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "field/FieldFixture.h"
#include "runtime/Renderer.h"
#include "support/ImageDiff.h"

namespace {

using fieldtest::FieldTest;

/// Renders the stage at its logical size and reads pixels as 0xRRGGBB.
class FieldShot : public FieldTest {
protected:
    ~FieldShot() override {
        if (surface_) cairo_surface_destroy(surface_);
    }
    void render() {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
        stage_->setWindowSize(640, 960);
        rt::Renderer::renderStage(*stage_, surface_);
        cairo_surface_flush(surface_);
        // Kept for a look: the test's working directory is the build tree.
        cairo_surface_write_to_png(surface_, "field_screenshot.png");
    }
    /// The full-size field with a one-cell building on every cell but the mayor's house, alone on the stage.
    void fillCity() {
        app->setVisible(false);
        int n = 0;
        for (int i = 1; i <= 17; ++i)
            for (int k = 1; k <= 17; ++k)
                if (cell(i, k).categoly() == 0) {
                    put(i, k, 1 + n % 3, 1 + (n / 3) % 4);
                    ++n;
                }
        field->setFieldLv(sd().FIELD_LV = app->pro->fieldLvMasta.FIELD_LV_MAX);
        field->reloadViewFieldData(true);
        stage_->setWindowSize(640, 960);
    }
    uint32_t px(const rt::Point& p) const {
        const unsigned char* d = cairo_image_surface_get_data(surface_);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        return reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(surface_))[x] & 0xFFFFFF;
    }
    cairo_surface_t* surface_ = nullptr;
};

TEST_F(FieldShot, SmallFieldShowsGroundHouseAndBuildings) {
    app->setVisible(false);  // the title screen stays out of the picture
    stage_->setColor(0x203040);
    put(11, 7, 1, 1);
    put(7, 11, 1, 2);
    put(11, 11, 2, 5);
    field->setFieldLv(2);  // rows and columns 7 to 12
    field->reloadViewFieldData(true);
    render();
    // Inner grass of an empty open cell, away from its building-free centre line.
    EXPECT_EQ(px(rt::Point{stagePoint(7, 7).x, stagePoint(7, 7).y + 20}), 0xAED581u);
    // Outside the field-level window: the stage colour.
    EXPECT_EQ(px(stagePoint(6, 6)), 0x203040u);
    EXPECT_EQ(px(stagePoint(13, 12)), 0x203040u);
    // The 2 x 2 shop's sprite covers its far cell's ground.
    EXPECT_NE(px(stagePoint(12, 12)), 0xAED581u);
    EXPECT_NE(px(stagePoint(12, 12)), 0x203040u);
    // The mayor's house stands on its footprint: its walls cover the centre cell's ground.
    EXPECT_NE(px(stagePoint(9, 9)), 0xAED581u);
    EXPECT_NE(px(stagePoint(9, 9)), 0x203040u);
}

// The full city drawn frame after frame (cached ground tiles, pictures resampled once per zoom,
// each placed to the nearest pixel) looks like the city drawn afresh, at the widest, the normal and
// the closest zoom. The bound is measured against the city drawn afresh half a pixel aside, so that it
// holds however many edges the building art has.
TEST_F(FieldShot, CachedCityLooksLikeTheDirectDrawingAtEveryZoom) {
    fillCity();
    cairo_surface_t* cached = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    cairo_surface_t* plain = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    cairo_surface_t* aside = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    for (double zoom : {0.6, 1.0, 3.0}) {
        holder->setScaleX(zoom);
        holder->setScaleY(zoom);
        holder->setX(320 * (1 - zoom) + 7.3 * zoom);  // off the pixel grid
        holder->setY(480 * (1 - zoom) + 3.6 * zoom);
        for (int i = 0; i < 3; ++i) rt::Renderer::renderStage(*stage_, cached);
        rt::Renderer::setReusePictures(false);
        rt::Renderer::renderStage(*stage_, plain);
        holder->setX(holder->x() + 0.5);
        holder->setY(holder->y() + 0.5);
        rt::Renderer::renderStage(*stage_, aside);
        rt::Renderer::setReusePictures(true);
        const testsupport::ImageDiff d = testsupport::compareImages(cached, plain);
        const testsupport::ImageDiff halfPixel = testsupport::compareImages(aside, plain);
        // What differs is where edges fall: each picture moves by half a pixel at most, a quarter on
        // average, so the city differs well less than the whole of it drawn half a pixel aside does.
        EXPECT_LT(d.meanChannel, 0.75 * halfPixel.meanChannel) << "zoom " << zoom;
        EXPECT_LT(d.shareOver32, 0.75 * halfPixel.shareOver32) << "zoom " << zoom;
        if (zoom == 0.6) {  // kept for a look, in the build tree
            cairo_surface_write_to_png(cached, "city_cached.png");
            cairo_surface_write_to_png(plain, "city_direct.png");
        }
    }
    cairo_surface_destroy(cached);
    cairo_surface_destroy(plain);
    cairo_surface_destroy(aside);
}

// Frames of the full city drawn by their damage (a building flashing red, one nudged, one hidden and
// shown, one removed) equal the same frames drawn whole, at three zooms, and repaint only a small
// part of the window (a building at 300 % is a good part of it).
TEST_F(FieldShot, CityFramesDrawnByDamageEqualThemDrawnWhole) {
    fillCity();
    cairo_surface_t* damaged = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    rt::Renderer::FrameState state;
    auto frame = [&] { rt::Renderer::renderStageIfChanged(*stage_, damaged, state); };
    // One-cell buildings beside the mayor's house: on screen at every zoom.
    const auto tile = field->getCellObject(7, 8);
    const auto neighbour = field->getCellObject(8, 7);
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"red flash", [&] { tile->setColorTransform(rt::ColorTransform(1, 1, 1, 1, 120, 0, 0)); }},
        {"flash ends", [&] { tile->setColorTransform(rt::ColorTransform()); }},
        {"nudged", [&] { neighbour->setX(neighbour->x() + 1.5); }},
        {"hidden", [&] { tile->setVisible(false); }},
        {"shown", [&] { tile->setVisible(true); }},
        {"removed", [&] { neighbour->parent()->removeChild(neighbour.get()); }},
    };
    for (double zoom : {0.6, 1.0, 3.0}) {
        holder->setScaleX(zoom);
        holder->setScaleY(zoom);
        holder->setX(320 * (1 - zoom) + 7.3 * zoom);
        holder->setY(480 * (1 - zoom) + 3.6 * zoom);
        for (int i = 0; i < 3; ++i) frame();
        for (const auto& [what, change] : changes) {
            change();
            frame();
            double area = 0;
            for (const rt::Rectangle& r : state.damage) area += r.width * r.height;
            EXPECT_LT(area, 0.1 * std::max(zoom, 1.0) * 640 * 960) << what << " at zoom " << zoom;
            frame();  // pictures first drawn directly are shown from their copies
            rt::Renderer::renderStage(*stage_, whole);
            EXPECT_EQ(testsupport::compareImages(damaged, whole).maxChannel, 0) << what << " at zoom " << zoom;
        }
        if (!neighbour->parent()) field->addChild(neighbour);
        neighbour->setX(neighbour->x() - 1.5);
    }
    cairo_surface_destroy(damaged);
    cairo_surface_destroy(whole);
}

// The city as it runs: the field's own loop animates its buildings (flags, smoke, blinking lights,
// many of them off the window or at its edges) frame after frame; each frame drawn by damage equals
// the whole redraw (wrong pixels left by a frame stay until repainted, so every other frame is
// compared), and the damage stays near what the animations change.
TEST_F(FieldShot, AnimatedCityFramesDrawnByDamageEqualThemDrawnWhole) {
    fillCity();
    cairo_surface_t* damaged = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    rt::Renderer::FrameState state;
    for (double zoom : {0.6, 1.0, 3.0}) {
        holder->setScaleX(zoom);
        holder->setScaleY(zoom);
        // Half a pixel off the grid, as a pan leaves the field: pictures are placed to whole pixels.
        holder->setX(320 * (1 - zoom) + 0.5);
        holder->setY(480 * (1 - zoom) - 0.5);
        double area = 0;
        for (int i = 0; i < 84; ++i) {
            field->play_loop(false);
            rt::Renderer::renderStageIfChanged(*stage_, damaged, state);
            if (i < 64) continue;  // every animation frame shown at the new scale has its copy made
            for (const rt::Rectangle& r : state.damage) area += r.width * r.height;
            if (i % 2) continue;  // every other frame relies on its own notes of what it showed
            rt::Renderer::renderStage(*stage_, whole);
            ASSERT_EQ(testsupport::compareImages(damaged, whole).maxChannel, 0) << "frame " << i << " at zoom " << zoom;
        }
        EXPECT_LT(area / 20, 0.08 * 640 * 960) << "animations repaint what they change, at zoom " << zoom;
    }
    cairo_surface_destroy(damaged);
    cairo_surface_destroy(whole);
}

}  // namespace
