/*
 * Drives CellMC objects made directly and checks what reaches the tile each one holds. setCellSize
 * makes, keeps or drops that tile, and the play, stop and image calls act on it through the cell,
 * so each test sizes its cell first. The red pulse advances with play_loop, while the hop and the
 * press bounce follow the clock and rt::tweens().
 */
#include "field/FieldFixture.h"
#include "field/FieldTile1x1.h"
#include "field/FieldTile3x3.h"
#include "runtime/ClipLibrary.h"

namespace {

using city::CellMC;
using fieldtest::FieldTest;

TEST_F(FieldTest, CellSizeReplacesTheTileOnlyWhenItChanges) {
    auto c = std::make_shared<CellMC>();
    EXPECT_TRUE(c->setCellSize(1, 1));
    const auto first = c->tile();
    ASSERT_TRUE(std::dynamic_pointer_cast<city::FieldTile1x1>(first));
    // The image and the pulse sit on the tile, so finding both after the repeated size shows that
    // nothing was reset.
    c->setBuildImage(1, 1);
    c->playRED();
    EXPECT_FALSE(c->setCellSize(1, 1));
    EXPECT_EQ(c->tile(), first);
    EXPECT_TRUE(first->fieldObject());
    EXPECT_TRUE(first->isPulsing());
    EXPECT_EQ(c->hitArea(), first->touchArea);
    EXPECT_FALSE(first->touchArea->visible());
    // The ground picture sits centred on the ground container.
    const auto ground = first->groundContainer->getChildAt(0);
    EXPECT_NEAR(ground->x(), -ground->width() / 2, 1e-9);

    // Size 0 x 0 counts as a change, so this returns true.
    EXPECT_TRUE(c->setCellSize(0, 0));
    EXPECT_EQ(c->tile(), nullptr);
    EXPECT_EQ(c->hitArea(), nullptr);
    EXPECT_EQ(c->numChildren(), 0);
    // Forwarding without a tile does nothing.
    c->playRED();
    c->setBuildImage(1, 1);
    c->playSelectAnimation();
    c->_remove();
}

TEST_F(FieldTest, RedPulseSteps) {
    auto c = std::make_shared<CellMC>();
    c->setCellSize(1, 1);
    c->playRED();
    std::vector<double> shown;
    for (int i = 0; i < 31; ++i) {
        c->play_loop(false);
        shown.push_back(c->tile()->colorTransform().redOffset);
    }
    // The values fit steps of 16: 15 calls climb to 240, the next drops by 32 to 208, and 14 more
    // reach 208 - 14 * 16 = -16. Call 31 starts over at 16.
    EXPECT_EQ(shown[0], 16);
    EXPECT_EQ(shown[14], 240);
    EXPECT_EQ(shown[15], 208);
    EXPECT_EQ(shown[29], -16);
    EXPECT_EQ(shown[30], 16);
    EXPECT_EQ(c->tile()->colorTransform().greenOffset, 0);
    c->stopRED();
    EXPECT_EQ(c->tile()->colorTransform().redOffset, 0);
    c->playRED();
    c->play_loop(false);
    EXPECT_EQ(c->tile()->colorTransform().redOffset, 16);  // a stop rewinds the pulse

    // A 3 x 3 tile does not pulse: its offset stays 0 where the 1 x 1 tile shows 16.
    auto house = std::make_shared<CellMC>();
    house->setCellSize(3, 3);
    house->playRED();
    house->play_loop(false);
    EXPECT_EQ(house->tile()->colorTransform().redOffset, 0);
    c->_remove();
    house->_remove();
}

TEST_F(FieldTest, SelectedBuildingHopsAndLandsWhenStopped) {
    auto c = std::make_shared<CellMC>();
    c->setCellSize(2, 2);
    auto hop = c->tile()->getChildByName("buildAnimation");
    ASSERT_TRUE(hop);
    EXPECT_DOUBLE_EQ(hop->y(), 42);
    c->playTouchAnimation();  // no press tween on a 2 x 2 tile
    EXPECT_FALSE(c->tile()->touchTween());
    c->playSelectAnimation();
    EXPECT_EQ(c->tile()->selectingFlg, 1);
    advance(600, 10);  // crouch 0.1 s, then the 0.5 s rise
    rt::tweens().tick();
    EXPECT_NEAR(hop->y(), 21, 0.5);
    EXPECT_NEAR(hop->scaleY(), 1, 0.01);
    advance(150, 10);
    rt::tweens().tick();
    // y grows downwards, so a value above 21 means the building is falling again.
    EXPECT_GT(hop->y(), 21);
    // Stopping in mid-fall restores height and scale at once, without another tick.
    c->stopSelectAnimation();
    EXPECT_EQ(c->tile()->selectingFlg, 0);
    EXPECT_DOUBLE_EQ(hop->y(), 42);
    EXPECT_DOUBLE_EQ(hop->scaleY(), 1);
    c->_remove();
}

TEST_F(FieldTest, MayorsHouseBouncesFromTheStartOnEveryPress) {
    auto c = std::make_shared<CellMC>();
    c->setCellSize(3, 3);
    const auto& t = c->tile();
    c->playTouchAnimation();
    EXPECT_DOUBLE_EQ(t->scaleX(), 0.88);
    advance(120, 10);
    rt::tweens().tick();
    // Unless the bounce has left 0.88 by now, the restart below proves nothing.
    EXPECT_GT(t->scaleX(), 0.88);
    c->playTouchAnimation();  // restarts at 0.88
    EXPECT_DOUBLE_EQ(t->scaleY(), 0.88);
    c->stopTouchAnimation();
    EXPECT_DOUBLE_EQ(t->scaleX(), 1);
    c->_remove();
}

TEST_F(FieldTest, ATileMadeWhileDimmedIsBright) {
    auto c = std::make_shared<CellMC>();
    c->setCellSize(1, 1);
    c->imgToDark();
    EXPECT_DOUBLE_EQ(c->tile()->groundContainer->colorTransform().redMultiplier, 0.5);
    // The new size brings a new tile, which does not take over the dimming.
    c->setCellSize(2, 2);
    EXPECT_DOUBLE_EQ(c->tile()->groundContainer->colorTransform().redMultiplier, 1);
    // Lighting a ground that is already bright must leave its multiplier at 1, not double it.
    c->imgToLight();
    EXPECT_FALSE(c->isDark());
    EXPECT_DOUBLE_EQ(c->tile()->groundContainer->colorTransform().redMultiplier, 1);
    c->_remove();
}

}  // namespace
