#include <cairo.h>

#include <cstdlib>
#include <filesystem>

#include "field/FieldFixture.h"
#include "runtime/Renderer.h"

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

}  // namespace
