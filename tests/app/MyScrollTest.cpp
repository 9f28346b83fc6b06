/*
 * Checks where a masked list comes to rest under drags, glides, its scroll knob and its step
 * buttons. The fixture builds the rows, the mask and the scroller; the tests then send mouse
 * input, mostly run the scroller's loop by hand, one call per frame, and read the list's y. That y
 * normally lies between minY (end of the list) and maxY (its start), and a drag may pull it past
 * either. The knob and button tests must start the application before they build the list, because
 * those controls go through its tap registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/AppFixture.h"
#include "app/MyScroll.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"

using city::MyScroll;

namespace {

/// A list of `rows` rows, 40 high every 50 units, in a container at y = 100 behind a mask from
/// y = 100 to 400 (all in the parent's space).
class ScrollTest : public testsupport::AppTest {
protected:
    void build(int rows) {
        parent_ = std::make_shared<rt::Sprite>();
        stage_->addChild(parent_);
        auto mask = std::make_shared<rt::Shape>();
        mask->graphics().beginFill(0);
        mask->graphics().drawRect(0, 100, 400, 300);
        mask->graphics().endFill();
        parent_->addChild(mask);
        list_ = std::make_shared<rt::Sprite>();
        list_->setY(100);
        for (int i = 0; i < rows; ++i) {
            auto row = std::make_shared<rt::MovieClip>();
            row->graphics().beginFill(0x88AACC);
            row->graphics().drawRect(0, 0, 400, 40);
            row->graphics().endFill();
            row->setY(i * 50);
            list_->addChild(row);
            rows_.push_back(row);
        }
        parent_->addChild(list_);
        // The mask is a sibling of the list, so it stays put while the list moves. It is set
        // before the scroller is made, which measures its range against it.
        list_->setMask(mask);
        scroll_ = std::make_unique<MyScroll>(list_);
        scroll_->_start();
    }
    ~ScrollTest() override {
        // Runs before the members and the base fixture are torn down, while the list and the stage
        // still exist. A test that never built a list has nothing to remove.
        if (scroll_) scroll_->_remove();
    }
    /// Press at y = `from`, then moves to each of `ys` (x = 200 throughout).
    void drag(std::initializer_list<double> ys, bool release = true, double from = 300) {
        input_.mouseDown(200, from);
        double last = from;
        // Keeps the last point so that the release happens exactly there and adds no step of its
        // own. The size of the last step decides how the list glides on.
        for (double y : ys) input_.mouseMove(200, last = y);
        if (release) input_.mouseUp(200, last);
    }
    double y() const { return list_->y(); }

    std::shared_ptr<rt::Sprite> parent_, list_;
    std::vector<std::shared_ptr<rt::MovieClip>> rows_;
    std::unique_ptr<MyScroll> scroll_;
};

}  // namespace

TEST_F(ScrollTest, MeasuresTheRangeAgainstTheMask) {
    build(20);  // 990 units of rows
    EXPECT_DOUBLE_EQ(scroll_->maxY(), 100);
    // At this y, -590, the bottom of the last row meets the bottom of the mask.
    EXPECT_DOUBLE_EQ(scroll_->minY(), 400 - 990);
}

TEST_F(ScrollTest, TheDragStartsBeyondTenUnitsAndGlidesOn) {
    build(20);
    list_->setY(-200);
    drag({289.1}, false);
    EXPECT_DOUBLE_EQ(y(), -200) << "10.9 units move nothing";
    input_.mouseMove(200, 289);
    EXPECT_DOUBLE_EQ(y(), -211) << "at 11 units the rows jump the whole distance";
    input_.mouseMove(200, 279);  // a last step of 10 units
    input_.mouseUp(200, 279);
    EXPECT_DOUBLE_EQ(y(), -221);
    int moved = 0;
    for (int i = 0; i < 100; ++i) {
        const double before = y();
        scroll_->play_loop();
        if (y() != before) ++moved;
    }
    // The figures fit a glide whose step shrinks by 8 % a frame: 9.2, 8.46 and so on add up to
    // about 112.5 after 46 frames, when the next step would fall below 0.2.
    EXPECT_EQ(moved, 46);
    EXPECT_NEAR(-221 - y(), 112.5, 0.1);
    EXPECT_TRUE(scroll_->isMoving()) << "a last step above 5 units keeps it moving until the next press";
    input_.mouseDown(200, 300);
    EXPECT_FALSE(scroll_->isMoving());
    input_.mouseUp(200, 300);
}

TEST_F(ScrollTest, APressInAGapBetweenRowsDragsTheList) {
    build(20);
    drag({130}, true, 145);  // rows 0 and 1 leave a gap from 140 to 150
    // Read before any loop call, so this is the drag alone: 100 - 15 = 85, without a glide.
    EXPECT_DOUBLE_EQ(y(), 85);
}

TEST_F(ScrollTest, APressStopsAGlideAtOnce) {
    build(20);
    list_->setY(-200);
    drag({289, 259});
    scroll_->play_loop();
    const double at = y();
    input_.mouseDown(200, 300);
    scroll_->play_loop();
    EXPECT_DOUBLE_EQ(y(), at);
    input_.mouseUp(200, 300);
}

TEST_F(ScrollTest, ASlowReleasePastTheStartSpringsBackByAnEighthEachFrame) {
    build(20);
    drag({311, 311.5});  // pulled 11.5 units below the start, last step half a unit
    EXPECT_DOUBLE_EQ(y(), 111.5);
    scroll_->play_loop();
    // One frame takes away 11.5 % of the pull, so 11.5 units become about 10.18.
    EXPECT_NEAR((y() - 100) / 11.5, 1 - 0.115, 1e-9);
    for (int i = 0; i < 200; ++i) scroll_->play_loop();
    EXPECT_GT(y() - 100, 0);
    // The list rests slightly off the start instead of landing on it. At 1.74 units the next step
    // would be 0.115 x 1.74, about 0.2.
    EXPECT_LT(y() - 100, 1.74);
}

TEST_F(ScrollTest, AFastReleasePastTheEndSnapsOntoIt) {
    build(20);
    list_->setY(-580);
    drag({289, 259});  // 30 units a step past the end at -590
    for (int i = 0; i < 200; ++i) scroll_->play_loop();
    // Exact equality, unlike the slow release: the drag left the list at -621, 31 units too far,
    // and it ends on -590 with no remainder.
    EXPECT_DOUBLE_EQ(y(), scroll_->minY());
}

TEST_F(ScrollTest, RowsThatDoNotFillTheMaskStillFollowAndComeBack) {
    build(2);
    // Two rows are 90 high, and 400 - 90 = 310 would put the end below the start. The end is held
    // at 100 instead, so the range is 0.
    EXPECT_DOUBLE_EQ(scroll_->minY(), 100);
    EXPECT_DOUBLE_EQ(scroll_->maxY(), 100);
    auto knob = std::make_shared<rt::Sprite>();
    knob->graphics().beginFill(0);
    knob->graphics().drawRect(0, -10, 10, 20);
    knob->graphics().endFill();
    auto track = std::make_shared<rt::Sprite>();
    track->graphics().beginFill(0);
    track->graphics().drawRect(0, 100, 10, 300);
    track->graphics().endFill();
    parent_->addChild(track);
    parent_->addChild(knob);
    knob->setY(250);
    scroll_->toUseDepthMeter(knob, track);
    drag({190, 210}, true, 150);
    EXPECT_DOUBLE_EQ(y(), 160);
    for (int i = 0; i < 300; ++i) scroll_->play_loop();
    EXPECT_NEAR(y(), 100, 1.74);
    EXPECT_DOUBLE_EQ(knob->y(), 250) << "a range of 0 leaves the knob where it is";
    EXPECT_EQ(scroll_->getNowPercent(), 0);
}

TEST_F(ScrollTest, RowsFarOutsideTheMaskAreHidden) {
    build(20);
    struct Case {
        double rowOrigin;
        bool visible;
    };
    // A row 40 high is shown while its origin lies within 40 units of the mask (100 to 400).
    for (const Case c : {Case{61, true}, Case{59, false}, Case{439, true}, Case{441, false}}) {
        // For example, y = -439 puts row 10 at 61, with its bottom at 101, just inside the mask.
        // At 59 the bottom is at 99 and the row is hidden.
        list_->setY(c.rowOrigin - 500);  // row 10 lies 500 units down the list
        scroll_->play_loop();
        EXPECT_EQ(rows_[10]->visible(), c.visible) << c.rowOrigin;
    }
}

TEST_F(ScrollTest, DraggingTheKnobPositionsTheList) {
    start();  // the knob's track is a drag poll of the application's tap registry
    ASSERT_GT(runUntilStarted<city::TitleScene>(), 0);
    frames(8);
    build(20);
    auto knob = std::make_shared<rt::Sprite>();
    knob->graphics().beginFill(0);
    knob->graphics().drawRect(0, -10, 10, 20);
    knob->graphics().endFill();
    auto track = std::make_shared<rt::Sprite>();
    track->graphics().beginFill(0);
    track->graphics().drawRect(500, 100, 10, 300);
    track->graphics().endFill();
    parent_->addChild(track);
    parent_->addChild(knob);
    scroll_->toUseDepthMeter(knob, track);
    input_.mouseDown(505, 200);
    input_.mouseMove(505, 101);
    // The drag is polled once per frame, so the move has no effect on knob or list until a frame
    // has run.
    frame();
    // The knob reaches 10 units either side of its origin, so on a track that begins at 100 it can
    // go no higher than 110.
    EXPECT_DOUBLE_EQ(knob->y(), 110) << "limited to the track";
    EXPECT_DOUBLE_EQ(y(), scroll_->maxY()) << "top of the track: the start of the list";
    input_.mouseMove(505, 399);
    frame();
    EXPECT_DOUBLE_EQ(y(), scroll_->minY()) << "bottom of the track: its end";
    input_.mouseUp(505, 399);
}

TEST_F(ScrollTest, TheStepButtonsMoveFivePercentAndStopAtTheEnds) {
    start();  // the buttons are taps of the application's tap registry
    ASSERT_GT(runUntilStarted<city::TitleScene>(), 0);
    frames(8);
    build(20);
    auto button = [this](double x) {
        auto b = std::make_shared<rt::Sprite>();
        b->graphics().beginFill(0);
        // The offset is drawn into the shape and the sprite stays at 0. All four controls lie at y
        // 0 to 20, above the mask, so pressing them never drags the list.
        b->graphics().drawRect(x, 0, 20, 20);
        b->graphics().endFill();
        parent_->addChild(b);
        return b;
    };
    auto knob = button(500), track = button(530), up = button(560), down = button(590);
    scroll_->toUseDepthMeter(knob, track, up, down);
    auto tap = [this](double x) {
        input_.mouseDown(x + 5, 5);
        input_.mouseUp(x + 5, 5);
        // Taps run a moment after the release, so the clock has to move before the list is read.
        advance(2);
    };
    const double range = scroll_->maxY() - scroll_->minY();
    tap(590);
    EXPECT_DOUBLE_EQ(y(), scroll_->maxY() - 0.05 * range) << "down: 5 % towards the end";
    tap(560);
    // The first tap up undoes the step down; this one would pass the start by 34.5 units and must
    // be stopped there.
    tap(560);
    EXPECT_DOUBLE_EQ(y(), scroll_->maxY()) << "up stops at the start";
    // 2 % of the range is 13.8 units, less than one step of 34.5, so the next tap has to be cut
    // short at the end.
    list_->setY(scroll_->minY() + 0.02 * range);
    tap(590);
    EXPECT_DOUBLE_EQ(y(), scroll_->minY()) << "down stops at the end";
}
