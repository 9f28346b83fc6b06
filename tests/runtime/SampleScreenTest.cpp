#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/ClipLibrary.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "support/LogCapture.h"

namespace {

bool near(uint32_t rgb, uint32_t want, int tolerance = 6) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

int count(const rt::BitmapData& bd, int x0, int y0, int x1, int y1, const std::function<bool(uint32_t)>& is) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += is(bd.getPixel(x, y));
    return n;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample dialog of the runtime tests' art (with the game's style sheet), drawn headless: a dimmed screen, the panel
// with its title bar and title, a Japanese line with a red word, and a button.
TEST(SampleScreenTest, DialogFromDataDrawsHeadless) {
    testsupport::LogCapture logs;
    auto lib = rt::ClipLibrary::fromJson(readText(std::string(POLKAMORE_TEST_DIR) + "/runtime/clips/sample.json"),
                                         readText(rt::ClipLibrary::defaultFolder() + "/style.json"));
    auto stage = std::make_shared<rt::Stage>();
    auto dialog = lib->create("SampleDialog");
    dialog->setX(320);
    dialog->setY(480);
    stage->addChild(dialog);
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
    EXPECT_EQ(dialog->currentLabels()[1].name, "closeFrame");
    EXPECT_EQ(dialog->textField("_in.title_txt")->text(), "お知らせ");
    EXPECT_EQ(dialog->textField("_in.ok_btn.label_txt")->text(), "とじる");

    const auto& style = lib->style();
    rt::BitmapData first(640, 960, false, 0xFFFFFFFF);
    first.draw(*stage);
    EXPECT_TRUE(near(first.getPixel(80, 400), 0x7F7F7F, 2));  // frame 1: the body is still transparent

    dialog->gotoAndStop(12);  // the end of the opening
    rt::BitmapData shot(640, 960, false, 0xFFFFFFFF);
    shot.draw(*stage);
    EXPECT_TRUE(near(shot.getPixel(10, 10), 0x7F7F7F, 2));                     // dimmed margin
    EXPECT_TRUE(near(shot.getPixel(80, 400), *style.color("panel")));          // panel
    EXPECT_TRUE(near(shot.getPixel(80, 320), *style.color("titleBar")));       // title bar
    EXPECT_TRUE(near(shot.getPixel(220, 600), *style.color("button")));        // button
    EXPECT_TRUE(near(shot.getPixel(61, 400), *style.color("panelLine"), 40));  // panel border
    auto white = [](uint32_t c) { return near(c, 0xFFFFFF, 20); };
    auto red = [](uint32_t c) { return near(c, 0xFF0000, 40); };
    auto ink = [&](uint32_t c) { return near(c, *style.color("text"), 40); };
    EXPECT_GT(count(shot, 250, 300, 390, 356, white), 150);  // the title, white on the bar
    EXPECT_GT(count(shot, 140, 388, 500, 420, ink), 200);    // the Japanese line
    EXPECT_GT(count(shot, 300, 388, 400, 420, red), 40);     // its red word
    EXPECT_EQ(count(shot, 100, 430, 540, 500, ink), 0);      // one line only
    EXPECT_GT(count(shot, 260, 580, 380, 620, white), 100);  // the button's label

    const char* out = std::getenv("POLKAMORE_SHOT_DIR");
    if (out) shot.savePng(std::string(out) + "/sample-dialog.png");
}

}  // namespace
