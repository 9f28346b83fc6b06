#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/PointerInput.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

using namespace rt;

namespace {

// A 3 x 3 isometric field: diamonds 160 x 80 whose bounding boxes overlap their neighbours'.
class DiamondField : public ::testing::Test {
protected:
    DiamondField() : stage_(std::make_shared<Stage>()), input_(*stage_) {
        field_ = stage_->add(std::make_shared<Sprite>());
        field_->setX(320);
        field_->setY(400);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                auto cell = field_->add(std::make_shared<Sprite>());
                cell->setName(std::to_string(r) + std::to_string(c));
                cell->setX((c - r) * 80.0);
                cell->setY((c + r) * 40.0);
                cell->graphics().beginFill(0x00FF00);
                cell->graphics().drawPolygon({{0, -40}, {80, 0}, {0, 40}, {-80, 0}});
            }
        }
    }
    std::string nameAt(double x, double y) { return input_.targetAt(x, y)->name(); }
    std::shared_ptr<Stage> stage_;
    PointerInput input_;
    std::shared_ptr<Sprite> field_;
};

}  // namespace

TEST_F(DiamondField, PointsInOverlappingBoxesHitTheDiamondUnderThem) {
    struct Case {
        double x, y;
        const char* cell;
    } cases[] = {
        {320, 400, "00"},            // centre of the top cell
        {320 + 79, 400, "00"},       // its right tip
        {320 + 60, 400 + 25, "01"},  // in 00's box, but below its lower-right edge: 01
        {320 - 60, 400 + 25, "10"},  // lower-left edge likewise: 10
        {330, 410, "00"},            // in 01's box (01 is above 00), but only on 00's diamond
        {320, 400 + 79, "11"},       // just below 00's bottom tip
        {320, 400 + 81, "11"},      {320 + 160, 400 + 80, "02"}, {320 - 81, 400 + 40, "10"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    // Outside every diamond but inside the field's bounds: the stage.
    EXPECT_EQ(input_.targetAt(320 + 100, 400 - 30).get(), stage_.get());
    // Shape hit tests agree, bounds tests do not.
    auto top = field_->getChildByName("00");
    EXPECT_FALSE(top->hitTestPoint(320 + 60, 400 + 25, true));
    EXPECT_TRUE(top->hitTestPoint(320 + 60, 400 + 25, false));
}

TEST_F(DiamondField, PointerFlagsHitAreaVisibilityAndMask) {
    auto cell = std::static_pointer_cast<Sprite>(field_->getChildByName("00"));
    // A disabled cell lets the hit through to what lies below: here the stage.
    cell->setMouseEnabled(false);
    EXPECT_EQ(input_.targetAt(320, 400).get(), stage_.get());
    cell->setMouseEnabled(true);
    // With mouseChildren off the field takes its cells' hits.
    field_->setMouseChildren(false);
    EXPECT_EQ(input_.targetAt(320, 400), field_);
    field_->setMouseChildren(true);
    // A shape inside a sprite targets the sprite; a label with pointer events off is transparent.
    auto label = cell->add(std::make_shared<Sprite>());
    label->graphics().beginFill(0);
    label->graphics().drawRect(-10, -10, 20, 20);
    EXPECT_EQ(input_.targetAt(320, 400), label);
    label->setMouseEnabled(false);
    EXPECT_EQ(input_.targetAt(320, 400), cell);
    auto icon = cell->add(std::make_shared<Shape>());
    icon->graphics().beginFill(0);
    icon->graphics().drawCircle(0, 0, 5);
    EXPECT_EQ(input_.targetAt(320, 400), cell);
    // An invisible hit area widens the cell's hit shape and replaces its own.
    auto area = cell->add(std::make_shared<Sprite>());
    area->graphics().beginFill(0xFFFFFF);
    area->graphics().drawRect(-200, -200, 50, 50);
    area->setVisible(false);
    cell->setHitArea(area);
    EXPECT_EQ(input_.targetAt(320 - 180, 400 - 180), cell);
    EXPECT_NE(input_.targetAt(320, 400), cell);
    // Enabled interactive children in front of a hit area still take their own presses.
    label->setMouseEnabled(true);
    EXPECT_EQ(input_.targetAt(320, 400), label);
    label->setMouseEnabled(false);
    cell->setHitArea(nullptr);
    // Invisible objects take no hits.
    cell->setVisible(false);
    EXPECT_EQ(input_.targetAt(320, 400).get(), stage_.get());
    cell->setVisible(true);
    // A mask clips hits.
    auto mask = stage_->add(std::make_shared<Shape>());
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 320, 960);
    field_->setMask(mask);
    EXPECT_EQ(input_.targetAt(330, 400).get(), stage_.get());
    EXPECT_EQ(input_.targetAt(300, 400), cell);
}

TEST(BitmapHitTest, BitmapHitsItsWholeRectangle) {
    auto stage = std::make_shared<Stage>();
    PointerInput input(*stage);
    auto holder = stage->add(std::make_shared<Sprite>());
    auto bmp = holder->add(std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 10, true, 0)));
    bmp->setX(5);
    EXPECT_EQ(input.targetAt(14, 9), holder);  // transparent pixels count
    EXPECT_EQ(input.targetAt(16, 9).get(), stage.get());
}
