/*
 * Builds a fixed display tree of vector shapes, a scaled bitmap and a tinted circle, with tiles
 * that react to clicks and a shape that turns on each frame event. build() adds everything in one
 * pass, and from then on the listeners it installed make the changes. A second build() would add a
 * second set of children.
 */
#include "support/TestScene.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/MouseEvent.h"

namespace rt {

namespace {

constexpr uint32_t kCellColors[2] = {0x7CB342, 0x558B2F};
constexpr uint32_t kTappedColor = 0xFFB300;

void drawCell(Graphics& g, uint32_t color) {
    // Clearing first lets a click repaint the tile instead of drawing over the old diamond.
    g.clear();
    g.lineStyle(2, 0x33691E);
    g.beginFill(color);
    g.drawPolygon({{0, -40}, {80, 0}, {0, 40}, {-80, 0}});
    g.endFill();
}

}  // namespace

TestScene::TestScene() = default;

void TestScene::build() {
    // Beyond the stage: visible on windows of another aspect.
    graphics().beginFill(0x3E5F8A);
    // Covers x from -640 to 1280 and y from -960 to 1920, one 640 by 960 area beyond each side.
    graphics().drawRect(-640, -960, 1920, 2880);
    graphics().beginFill(0x87CEEB);
    graphics().drawRect(0, 0, 640, 960);
    graphics().endFill();

    auto field = std::make_shared<Sprite>();
    field->setName("field");
    field->setX(320);
    field->setY(560);
    addChild(field);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto cell = std::make_shared<Sprite>();
            cell->setName("cell" + std::to_string(r * 3 + c));
            // Diamonds are 160 wide and 80 high, so half-size steps make neighbours share edges: r
            // = 0, c = 2 lands at (160, 0), and r = c = 1 at the centre.
            cell->setX((c - r) * 80.0);
            cell->setY((c + r - 2) * 40.0);
            drawCell(cell->graphics(), kCellColors[(r + c) % 2]);
            // A raw pointer, since a listener holding its own cell's shared_ptr would keep the
            // cell alive for good.
            Sprite* raw = cell.get();
            cell->addEventListener(MouseEvent::CLICK, [this, raw](Event&) {
                ++taps_;
                drawCell(raw->graphics(), kTappedColor);
            });
            field->addChild(cell);
        }
    }

    // A checked bitmap with a soft gradient, drawn with smoothing at 2.5x.
    auto data = std::make_shared<BitmapData>(32, 32, true, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            // Stays within one byte, as the shifts below need: at most 60 + 31 * 4 = 184 when dark
            // and 200 + 31 = 231 when light.
            const uint32_t v = static_cast<uint32_t>(dark ? 60 + x * 4 : 200 + y);
            data->setPixel32(x, y, 0xFF000000u | (v << 16) | (0x40u << 8) | (255 - v));
        }
    }
    auto bmp = std::make_shared<Bitmap>(data, true);
    bmp->setName("bitmap");
    bmp->setX(40);
    bmp->setY(60);
    bmp->setScaleX(2.5);
    bmp->setScaleY(2.5);
    addChild(bmp);

    auto circle = std::make_shared<Shape>();
    circle->setName("circle");
    circle->graphics().beginFill(0xFFFFFF);
    circle->graphics().drawCircle(0, 0, 50);
    circle->setX(480);
    circle->setY(140);
    ColorTransform tint;
    tint.setColor(0xE53935);
    circle->setColorTransform(tint);
    addChild(circle);

    spinner_ = std::make_shared<Shape>();
    spinner_->setName("spinner");
    spinner_->graphics().beginFill(0x5E35B1, 0.8);
    spinner_->graphics().drawRoundRect(-40, -40, 80, 80, 20);
    spinner_->setX(320);
    spinner_->setY(840);
    addChild(spinner_);
    Shape* spin = spinner_.get();
    spinner_->addEventListener(Event::ENTER_FRAME, [spin](Event&) { spin->setRotation(spin->rotation() + 6); });
}

}  // namespace rt
