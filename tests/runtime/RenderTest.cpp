#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/DeviceProfile.h"
#include "runtime/MovieClip.h"
#include "runtime/NativeApplication.h"
#include "runtime/Player.h"
#include "runtime/Renderer.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "support/TestScene.h"

using namespace rt;

namespace {

std::shared_ptr<Shape> rect(double x, double y, double w, double h, uint32_t color, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

// Renders a stage into a window-sized surface and reads pixels as 0xRRGGBB.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() : stage_(std::make_shared<Stage>()) { stage_->setColor(0x000000); }
    ~RenderTest() override {
        if (surface_) cairo_surface_destroy(surface_);
    }
    void render(int w = 640, int h = 960) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        stage_->setWindowSize(w, h);
        Renderer::renderStage(*stage_, surface_);
        cairo_surface_flush(surface_);
    }
    uint32_t px(int x, int y) const {
        const unsigned char* d = cairo_image_surface_get_data(surface_);
        return reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(surface_))[x] & 0xFFFFFF;
    }
    std::shared_ptr<Stage> stage_;
    cairo_surface_t* surface_ = nullptr;
};

int red(uint32_t c) {
    return (c >> 16) & 0xFF;
}

}  // namespace

TEST_F(RenderTest, ShowAllFitsTheStageAndDrawsTheMargin) {
    stage_->setColor(0x112233);
    stage_->addChild(rect(0, 0, 640, 960, 0xFFFFFF));
    stage_->addChild(rect(0, -50, 640, 50, 0x00FF00));  // above the stage: visible in a taller window
    render(320, 580);                                   // scale 0.5, 100 units extra above and below
    EXPECT_EQ(px(160, 10), 0x112233u);
    EXPECT_EQ(px(160, 35), 0x00FF00u);
    EXPECT_EQ(px(160, 300), 0xFFFFFFu);
    const Rectangle v = stage_->visibleRect();
    EXPECT_DOUBLE_EQ(v.y, -100);
    EXPECT_DOUBLE_EQ(v.height, 1160);
}

TEST_F(RenderTest, ColourTransformsAlphaAndMasks) {
    // A colour transform on a container (a group): white becomes cyan.
    auto tinted = stage_->add(std::make_shared<Sprite>());
    tinted->addChild(rect(0, 0, 50, 50, 0xFFFFFF));
    tinted->addChild(rect(50, 0, 50, 50, 0x808080));
    tinted->setColorTransform(ColorTransform(0, 1, 1, 1, 0, 0, 255, 0));
    // The same on a leaf shape (applied to its colours directly).
    auto leaf = stage_->add(rect(200, 0, 50, 50, 0xFFFFFF));
    leaf->setColorTransform(ColorTransform(0, 1, 1, 1, 0, 0, 255, 0));
    // Alpha multiplies down the tree: 0.5 x 0.5 of white over black.
    auto faded = stage_->add(std::make_shared<Sprite>());
    faded->setAlpha(0.5);
    faded->add(rect(0, 100, 50, 50, 0xFFFFFF))->setAlpha(0.5);
    // Alpha 0 and invisible subtrees are skipped.
    stage_->add(rect(100, 100, 50, 50, 0xFFFFFF))->setAlpha(0);
    stage_->add(rect(200, 100, 50, 50, 0xFFFFFF))->setVisible(false);
    // A mask lets only its shape through; the mask itself is not drawn.
    auto masked = stage_->add(rect(0, 200, 100, 100, 0xFF0000));
    auto mask = stage_->add(rect(0, 200, 50, 100, 0x0000FF));
    masked->setMask(mask);
    // A mask whose masked object is gone is drawn again.
    auto formerMask = stage_->add(rect(300, 0, 50, 50, 0x00FF00));
    std::make_shared<Shape>()->setMask(formerMask);
    render();
    EXPECT_EQ(px(325, 25), 0x00FF00u);
    EXPECT_EQ(px(25, 25), 0x00FFFFu);
    EXPECT_EQ(px(75, 25), 0x0080FFu);
    EXPECT_EQ(px(225, 25), 0x00FFFFu);
    EXPECT_NEAR(red(px(25, 125)), 64, 1);
    EXPECT_EQ(px(125, 125), 0u);
    EXPECT_EQ(px(225, 125), 0u);
    EXPECT_EQ(px(25, 250), 0xFF0000u);
    EXPECT_EQ(px(75, 250), 0u);
}

TEST_F(RenderTest, BitmapSmoothingAndDrawIntoBitmapData) {
    auto data = std::make_shared<BitmapData>(2, 1, false, 0xFF000000);
    data->setPixel32(1, 0, 0xFFFFFFFF);
    auto sharp = stage_->add(std::make_shared<Bitmap>(data, false));
    sharp->setScaleX(50);
    sharp->setScaleY(50);
    auto smooth = stage_->add(std::make_shared<Bitmap>(data, true));
    smooth->setY(100);
    smooth->setScaleX(50);
    smooth->setScaleY(50);
    render();
    EXPECT_EQ(px(48, 25), 0u);
    EXPECT_EQ(px(52, 25), 0xFFFFFFu);
    const int mid = red(px(50, 125));
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 215);

    // Drawing a subtree ignores the source's own transform and uses the given matrix.
    auto source = std::make_shared<Sprite>();
    source->setX(300);
    source->setAlpha(0.1);
    source->addChild(rect(0, 0, 10, 10, 0xFF0000));
    BitmapData target(40, 40, true, 0);
    Matrix m;
    m.scale(2, 2);
    m.translate(5, 5);
    target.draw(*source, m);
    EXPECT_EQ(target.getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel32(30, 30), 0u);
    // Pixel access is unpremultiplied.
    target.setPixel32(0, 0, 0x80406080);
    const uint32_t back = target.getPixel32(0, 0);
    EXPECT_EQ(back >> 24, 0x80u);
    EXPECT_NEAR(static_cast<int>((back >> 16) & 0xFF), 0x40, 1);
}

// A cached subtree whose bounds lie beyond any picture (scales that the art allows, nested five deep:
// 1e11 pixels) is drawn directly, and what lies beside it still draws.
TEST_F(RenderTest, CachedSubtreesFarBeyondAnyPictureAreDrawnDirectly) {
    auto art = ClipLibrary::fromJson(R"({"symbols": {
      "L0": {"layers": [{"shapes": [{"rect": [0, 0, 10, 10], "fill": "#FF0000"}], "x": -5}]},
      "L1": {"layers": [{"symbol": "L0", "scale": 100}]}, "L2": {"layers": [{"symbol": "L1", "scale": 100}]},
      "L3": {"layers": [{"symbol": "L2", "scale": 100}]}, "L4": {"layers": [{"symbol": "L3", "scale": 100}]},
      "L5": {"layers": [{"symbol": "L4", "scale": 100}]}}})");
    auto nested = stage_->add(art->create("L5"));
    nested->setCacheAsBitmap(true);
    stage_->add(rect(300, 400, 40, 40, 0x00FF00));
    for (int frame = 0; frame < 3; ++frame) render();  // the second frame makes the pictures
    EXPECT_EQ(px(320, 420), 0x00FF00u);
}

// Objects under transforms no screen shows (scaled a million times and far beyond, flattened to a
// line, seen through alpha) draw nothing, and everything drawn after them still draws (cairo keeps
// no error state from them).
TEST_F(RenderTest, ObjectsUnderTransformsNoScreenShowsLeaveTheRestDrawn) {
    struct Case {
        const char* name;
        bool text;
        double scaleX, scaleY;
    } cases[] = {{"enlarged text", true, 1e6, 1e6},
                 {"flattened text", true, 1, 0},
                 {"huge text", true, 1e13, 1e13},
                 {"huge flat", true, 1e13, 1e-13},
                 {"enlarged shape", false, 1e7, 1e7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage_->removeChildren();
        std::shared_ptr<DisplayObject> odd;
        if (c.text) {
            auto t = std::make_shared<TextField>();
            t->setText("文字 text");
            odd = t;
        } else {
            odd = rect(0, 0, 10, 10, 0xFF0000);
        }
        odd->setScaleX(c.scaleX);
        odd->setScaleY(c.scaleY);
        odd->setX(-3e5);
        odd->setAlpha(0.5);
        stage_->add(odd);
        stage_->add(rect(300, 400, 40, 40, 0x00FF00));
        render();
        EXPECT_EQ(px(320, 420), 0x00FF00u);
    }
}

TEST(HeadlessProgramTest, ScriptedTapAndScreenshotOfTheTestScene) {
    char dir[] = "/tmp/polkamore-headless-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string script = std::string(dir) + "/input.txt", shot = std::string(dir) + "/shot.png";
    std::ofstream(script) << "# tap the centre cell, then take a picture\n2 tap 320 560\n3 screenshot " << shot
                          << "\n4 quit\n";
    ProgramOptions o;
    o.headless = true;
    o.frames = 50;
    o.screenWidth = 640;
    o.screenHeight = 1060;  // 50 units of margin above and below
    o.inputScript = script;
    int exitings = 0;
    NativeApplication::instance().reset();
    NativeApplication::instance().addEventListener(Event::EXITING, [&](Event&) { ++exitings; });
    {
        Player player(o);
        ASSERT_TRUE(player.start()) << player.error();
        auto scene = std::make_shared<TestScene>();
        scene->build();
        player.stage().addChild(scene);
        EXPECT_EQ(player.run(), 0);
        EXPECT_EQ(player.tick(), 4);
        EXPECT_EQ(scene->taps(), 1);
        EXPECT_EQ(NativeApplication::instance().descriptor().versionNumber, "1.0.0");
        EXPECT_EQ(NativeApplication::instance().runtimeVersion(), "1.0");
    }
    EXPECT_EQ(exitings, 1);
    NativeApplication::instance().reset();
    DeviceProfile::setCurrent(DeviceProfile::desktop());
    auto png = BitmapData::fromPng(shot);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width(), 640);
    EXPECT_EQ(png->height(), 1060);
    EXPECT_EQ(png->getPixel(320, 10), 0x3E5F8Au);             // the margin above the stage
    EXPECT_EQ(png->getPixel(320, 300), 0x87CEEBu);            // the stage area
    EXPECT_EQ(png->getPixel(320, 560 + 50), 0xFFB300u);       // the tapped cell
    EXPECT_EQ(png->getPixel(320 + 80, 600 + 50), 0x558B2Fu);  // an untapped one
    std::remove(script.c_str());
    std::remove(shot.c_str());
    rmdir(dir);
}
