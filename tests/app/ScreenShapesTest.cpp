// The game screen on the screen shapes the game meets, on the desktop build and on a phone profile:
// the program played headless to the game screen, its picture and its taps read back.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/Main.h"
#include "app/MainShori.h"
#include "app/ProgramFixture.h"
#include "app/SceneController.h"
#include "frameloft/utility/Device.h"
#include "menus/LvStatusMC.h"
#include "runtime/DeviceProfile.h"
#include "runtime/NativeApplication.h"
#include "runtime/Player.h"
#include "scene/GameScene.h"
#include "services/SysUtil.h"
#include "storage/MyFileObject.h"
#include "support/TempDirFixture.h"

namespace {

class ScreenShapesTest : public apptest::ProgramTest {
protected:
    /// Plays each screen shape of `device` headless to the game screen and checks what it shows.
    void playToTheGameScreen(rt::DeviceProfile::Kind device);
};

/// True when `o` is `ancestor` or lies inside it.
bool within(const rt::DisplayObject* o, const rt::DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

struct Shape {
    rt::DeviceProfile::Kind device;
    int width, height;
};

// Beyond the visible area the screen shows one black band and nothing of the stage; inside it the
// game; every control of the game screen lies inside it and takes the tap at its centre; the
// status bar's shadow lies under the status bar.
void ScreenShapesTest::playToTheGameScreen(rt::DeviceProfile::Kind device) {
    // From the title through the tutorial and the how-to to the first day's mission notice.
    const std::string script = (dir() / "to_game.txt").string();
    {
        std::ofstream out(script);
        out << "60 tap 320 750\n";
        for (int f = 120; f <= 570; f += 30) out << f << " tap 320 300\n";
        out << "620 tap 320 720\n660 tap 320 720\n700 tap 210 558\n";
    }
    const Shape shapes[] = {{device, 640, 960}, {device, 1242, 2688}, {device, 1536, 2048}};
    int run = 0;
    for (const Shape& s : shapes) {
        const bool desktop = s.device == rt::DeviceProfile::Kind::Desktop;
        SCOPED_TRACE(std::string(desktop ? "desktop " : "ios ") + std::to_string(s.width) + "x" +
                     std::to_string(s.height));
        city::MyFileObject::resetRun();
        rt::NativeApplication::instance().reset();
        rt::ProgramOptions options;
        options.headless = true;
        options.frames = 760;
        options.device = s.device;
        options.screenWidth = s.width;
        options.screenHeight = s.height;
        options.storageDir = (dir() / ("storage" + std::to_string(++run))).string();
        options.inputScript = script;
        rt::Player player(options);
        ASSERT_TRUE(player.start()) << player.error();
        city::Device::reset();
        const std::shared_ptr<city::Main> app = city::Main::create(player.stage());
        while (player.tick() < 740 && player.iterate()) {
        }
        auto* scene = dynamic_cast<city::GameScene*>(app->sceneController->getStartScene().get());
        ASSERT_NE(scene, nullptr);

        // The visible area in stage units, and in the picture's pixels.
        const double left = -(app->displayWidth - 640) / 2.0, top = -(app->displayHeight - 960) / 2.0;
        const rt::Rectangle area{left, top, double(app->displayWidth), double(app->displayHeight)};
        if (desktop) {
            EXPECT_EQ(app->displayWidth, 640);
            EXPECT_EQ(app->displayHeight, 960);
        }
        const rt::Matrix toWindow = player.stage().stageToWindow();
        const rt::Point a = toWindow.transformPoint({area.x, area.y});
        const rt::Point b = toWindow.transformPoint({area.x + area.width, area.y + area.height});

        const std::string png = (dir() / ("shape" + std::to_string(run) + ".png")).string();
        ASSERT_TRUE(player.screenshot(png));
        cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
        const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        EXPECT_EQ(w, s.width);
        EXPECT_EQ(h, s.height);
        const unsigned char* data = cairo_image_surface_get_data(picture);
        const int stride = cairo_image_surface_get_stride(picture);
        auto rgb = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF; };
        int outside = 0, stageShown = 0;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                // Half a pixel of leeway where the band meets the area.
                const bool beyond = x < a.x - 1 || x > b.x + 1 || y < a.y - 1 || y > b.y + 1;
                if (!beyond) continue;
                ++outside;
                if (rgb(x, y) != 0) ++stageShown;
            }
        EXPECT_EQ(stageShown, 0) << "of " << outside << " sampled pixels beyond the visible area";
        EXPECT_NE(rgb(w / 2, h / 2), 0u) << "the game shows inside the visible area";
        cairo_surface_destroy(picture);

        // Every control lies inside the visible area and takes the tap at its centre.
        std::vector<std::pair<std::string, std::shared_ptr<rt::DisplayObject>>> controls = {
            {"plus_btn", scene->plus_btn},
            {"minus_btn", scene->minus_btn},
            {"jisya_app_btn", scene->jisya_app_btn},
            {"view_btn", scene->view_btn},
            {"douga_btn", scene->douga_btn},
            {"tel_btn", scene->tel_btn},
            {"list_btn", scene->list_btn},
            {"fes_btn", scene->fes_btn},
            {"mission_btn", scene->lvStatusMC->_in->child("mission_btn")}};
        for (int i = 1; i <= 4; ++i)
            controls.emplace_back("categoly_btn" + std::to_string(i),
                                  scene->footer->child("_in.categoly_btn" + std::to_string(i)));
        for (const auto& [name, control] : controls) {
            ASSERT_TRUE(control) << name;
            const rt::Rectangle r = control->getBounds(&player.stage());
            EXPECT_GE(r.x, area.x - 0.5) << name;
            EXPECT_GE(r.y, area.y - 0.5) << name;
            EXPECT_LE(r.x + r.width, area.x + area.width + 0.5) << name;
            EXPECT_LE(r.y + r.height, area.y + area.height + 0.5) << name;
            const auto target = player.input().targetAt(r.x + r.width / 2, r.y + r.height / 2);
            EXPECT_TRUE(within(target.get(), control.get())) << name << " is covered at its centre";
        }

        // The shadow strip lies right under the status bar, wherever the bar stands.
        const rt::Rectangle bar = scene->lvStatusMC->_in->getBounds(&player.stage());
        const rt::Rectangle shadow = scene->interface_over->getBounds(&player.stage());
        EXPECT_NEAR(shadow.y, bar.y + bar.height, 6);
        player.stage().removeChild(app.get());
    }
}

}  // namespace

TEST_F(ScreenShapesTest, TheGameScreenFitsEveryShapeOnTheDesktop) {
    playToTheGameScreen(rt::DeviceProfile::Kind::Desktop);
}

TEST_F(ScreenShapesTest, TheGameScreenFitsEveryShapeOnAPhone) {
    playToTheGameScreen(rt::DeviceProfile::Kind::Ios);
}
