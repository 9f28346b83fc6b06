#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "field/xd/MatrixHelper.h"
#include "field/xd/MyMultiDraggable.h"
#include "runtime/Sprite.h"
#include "support/StageFixture.h"

using city::MatrixHelper;
using city::MultiDraggable;
using city::MyMultiDraggable;

namespace {

/// The glide's share of the way after each of its 10 steps.
constexpr double kGlide[10] = {0.4359, 0.6, 0.7141, 0.8, 0.866, 0.9165, 0.9539, 0.9798, 0.995, 1};

/// A field (the target) inside a touch surface that covers the stage and far beyond; the view
/// rectangle is the stage (0..640 x 0..960), the scale limits 0.6..3 (a pinch reaches 0.3..4.5).
/// `step` is one frame: 50 ms pass, the wheel pinch steps, then the controller steps.
class PanTest : public testsupport::StageTest {
protected:
    PanTest() {
        clock_.advance(10000);
        surface_ = std::make_shared<rt::Sprite>();
        surface_->graphics().beginFill(0x336633);
        surface_->graphics().drawRect(-600, -600, 1840, 2200);
        surface_->graphics().endFill();
        stage_->addChild(surface_);
        field_ = std::make_shared<rt::Sprite>();
        surface_->addChild(field_);
    }
    ~PanTest() override {
        if (drag_) {
            drag_->_stop();
            drag_->_remove();
        }
    }
    /// Draws the field's content (w x h from its origin), places it and makes a started controller.
    void make(double w, double h, double x, double y) {
        field_->graphics().clear();
        field_->graphics().beginFill(0x88AA44);
        field_->graphics().drawRect(0, 0, w, h);
        field_->graphics().endFill();
        field_->setScaleX(1);
        field_->setScaleY(1);
        field_->setX(x);
        field_->setY(y);
        drag_ = std::make_unique<MyMultiDraggable>(field_, surface_);
        drag_->setViewArea(0, 960, 0, 640);
        drag_->setScaleLimit(0.6, 3);
        drag_->_start();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock_.advance(50);
            input_.onFrame();
            drag_->play_loop();
        }
    }
    rt::Point pos() const { return {field_->x(), field_->y()}; }
    /// Press, hold 200 ms (so no fling follows) and lift: only the end step's correction can move the field.
    void tap(double x = 320, double y = 480) {
        input_.touchDown(1, x, y);
        clock_.advance(200);
        input_.touchUp(1, x, y);
    }
    /// Expects a 10-step glide from the current position to `to`, checking its first and last steps.
    void expectGlideTo(rt::Point to) {
        const rt::Point from = pos();
        step();
        EXPECT_NEAR(field_->x(), from.x + (to.x - from.x) * kGlide[0], 0.01);
        EXPECT_NEAR(field_->y(), from.y + (to.y - from.y) * kGlide[0], 0.01);
        step(9);
        EXPECT_NEAR(field_->x(), to.x, 1e-9);
        EXPECT_NEAR(field_->y(), to.y, 1e-9);
        step(3);
        EXPECT_NEAR(field_->x(), to.x, 1e-9) << "the glide is over";
    }

    std::shared_ptr<rt::Sprite> surface_, field_;
    std::unique_ptr<MyMultiDraggable> drag_;
};

}  // namespace

TEST(MatrixHelperTest, TranslationsAndBaseLines) {
    const rt::Point p0(10, 20), p1(40, 60);
    const auto slide = MatrixHelper::deltaMatrixArray({p0, std::nullopt, p1, std::nullopt});
    ASSERT_TRUE(slide);
    EXPECT_EQ(*slide, rt::Matrix(1, 0, 0, 1, 30, 40));
    EXPECT_EQ(MatrixHelper::slideMatrix(p0, p1, 0.5), rt::Matrix(1, 0, 0, 1, 15, 20));
    EXPECT_TRUE(MatrixHelper::deltaMatrixArray({p0, std::nullopt, p1, p1})) << "finger 1 has no start point";
    EXPECT_FALSE(MatrixHelper::deltaMatrixArray({p0, p0, p1, p1})) << "two fingers give no translation";

    EXPECT_FALSE(MatrixHelper::matrixFromBaseLine(p0, p0, true));
    EXPECT_EQ(*MatrixHelper::matrixFromBaseLine(p0, p1, true), rt::Matrix(30, 40, -40, 30, 10, 20));
    EXPECT_EQ(*MatrixHelper::matrixFromBaseLine(p0, p1, false), rt::Matrix(30, 0, 0, 30, 10, 20));
    const auto unit = *MatrixHelper::matrixFromBaseLine(p0, p1, true, 5);  // the base line resized to 5
    EXPECT_NEAR(unit.a, 3, 1e-12);
    EXPECT_NEAR(unit.b, 4, 1e-12);
    EXPECT_NEAR(unit.c, -4, 1e-12);

    rt::Sprite s;
    s.setX(7);
    s.setY(-3);
    EXPECT_EQ(MatrixHelper::location(s), rt::Point(7, -3));
    EXPECT_EQ(MatrixHelper::resetMatrix({5, 6}), rt::Matrix(1, 0, 0, 1, 5, 6));
}

TEST(MatrixHelperTest, EasesAreCappedAtTheirDuration) {
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(MultiDraggable::easeCircOut(i, 0, 1, 10), kGlide[i - 1], 1e-4) << i;
    EXPECT_DOUBLE_EQ(MultiDraggable::easeCircOut(0, 5, 2, 10), 5);
    EXPECT_DOUBLE_EQ(MultiDraggable::easeCircOut(30, 5, 2, 10), 7);
    EXPECT_DOUBLE_EQ(MultiDraggable::easeCubicIn(5, 1, 8, 10), 2);
    EXPECT_DOUBLE_EQ(MultiDraggable::easeCubicIn(99, 1, 8, 10), 9);
}

TEST_F(PanTest, OneFingerDragIsReplayedOnePointPerStepAndLagsLateInTheDrag) {
    make(3000, 3000, -1000, -1000);
    input_.touchDown(1, 300, 500);
    std::vector<int> applied;  // which move the field shows after each step (k: displaced by 20k, 10k)
    for (int k = 1; k <= 10; ++k) {
        if (k <= 8) input_.touchMove(1, 300 + 20 * k, 500 + 10 * k);
        step();
        applied.push_back(static_cast<int>((field_->x() + 1000) / 20));
        EXPECT_DOUBLE_EQ(field_->y() + 1000, applied.back() * 10) << "the field follows the whole displacement";
    }
    // Moves 1 to 4 show at once; move 5 waits 60 ms and keeps the replay one frame behind until the
    // trail runs empty.
    EXPECT_EQ(applied, (std::vector<int>{1, 2, 3, 4, 4, 5, 6, 7, 8, 8}));
    EXPECT_TRUE(drag_->isMove());
    EXPECT_FALSE(drag_->isZoom());
    drag_->flgReset();
    EXPECT_FALSE(drag_->isMove());
}

TEST_F(PanTest, ABurstWaitsLongerTheMoreTheDragHasSampled) {
    make(3000, 3000, -1000, -1000);
    input_.touchDown(1, 300, 500);
    // Each move opens a fresh burst (the previous one has drained); steps of 50 ms until it shows.
    const int expected[12] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};  // latencies 0, 30, 60, 90, 120, 150 ms
    for (int k = 1; k <= 12; ++k) {
        const double before = field_->x();
        input_.touchMove(1, 300 + 20 * k, 500 + 10 * k);
        int steps = 0;
        while (field_->x() == before && steps < 10) {
            step();
            ++steps;
        }
        EXPECT_EQ(steps, expected[k - 1]) << "move " << k;
        step(2);
    }
}

TEST_F(PanTest, ShortMovesAreATapNotADrag) {
    make(3000, 3000, -1000, -1000);
    struct Case {
        std::vector<double> xs;  // finger positions after the press at x = 300
        double pan;
    };
    const Case cases[] = {
        {{309}, 0},
        {{306, 309.9}, 0},  // measured from the press, not from the last move
        {{306, 312}, 12},   // small moves add up until they reach 10 units
        {{310}, 10},
    };
    for (const Case& c : cases) {
        field_->setX(-1000);
        input_.touchDown(1, 300, 500);
        for (double x : c.xs) {
            input_.touchMove(1, x, 500);
            step();
        }
        clock_.advance(200);
        input_.touchUp(1, c.xs.back(), 500);
        step(12);
        EXPECT_DOUBLE_EQ(field_->x(), -1000 + c.pan) << c.xs.back();
    }
}

TEST_F(PanTest, AReleaseFlingsTheLastTwoMovementsAndTheGlideSlowsDown) {
    make(3000, 3000, -1000, -1000);
    struct Case {
        std::vector<rt::Point> moves;  // from the press at (300, 500), one per frame, lifted right after the last
        rt::Point fling;
    };
    const Case cases[] = {
        {{{330, 520}, {315, 540}, {327, 560}}, {12, 40}},  // newest +12 after -15: the newest alone
        {{{330, 520}, {322, 540}, {334, 560}}, {4, 40}},   // newest +12 after -8: both
        {{{330, 520}, {335, 540}, {347, 560}}, {17, 40}},
        {{{330, 520}, {342, 540}}, {12, 20}},  // the first application after the press records no movement
    };
    for (const Case& c : cases) {
        field_->setX(-1000);
        field_->setY(-1000);
        input_.touchDown(1, 300, 500);
        for (size_t i = 0; i < c.moves.size(); ++i) {
            input_.touchMove(1, c.moves[i].x, c.moves[i].y);
            if (i + 1 < c.moves.size()) step();
        }
        clock_.advance(10);
        input_.touchUp(1, c.moves.back().x, c.moves.back().y);
        step();  // replays the last move, then the end step queues the fling
        const rt::Point from = pos();
        for (int i = 0; i < 10; ++i) {
            step();
            EXPECT_NEAR(field_->x(), from.x + c.fling.x * kGlide[i], 0.01) << c.fling.x << " step " << i;
            EXPECT_NEAR(field_->y(), from.y + c.fling.y * kGlide[i], 0.01);
        }
        step();
        EXPECT_NEAR(field_->x(), from.x + c.fling.x, 1e-9);
    }
}

TEST_F(PanTest, AReleaseLongAfterTheLastMoveDoesNotFling) {
    make(3000, 3000, -1000, -1000);
    input_.touchDown(1, 300, 500);
    input_.touchMove(1, 330, 520);
    step();
    input_.touchMove(1, 360, 540);
    step();
    const rt::Point at = pos();
    clock_.advance(40);  // the last move replayed was made 90 ms ago
    input_.touchUp(1, 360, 540);
    step(12);
    EXPECT_EQ(pos(), at);
}

TEST_F(PanTest, TheEndStepGlidesTheFieldBackToCoverOrStayInsideTheView) {
    struct Case {
        double w, h, scale;
        rt::Point at, to;
    };
    const Case cases[] = {
        {1000, 1400, 1, {-500, -200}, {-360, -200}},  // wider: the right edge comes back to the view's right
        {1000, 1400, 1, {100, 50}, {0, 0}},           // wider: the left and top edges come back
        {1000, 1400, 1, {-500, -600}, {-360, -440}},  // both axes at once
        {400, 300, 1, {-50, 800}, {0, 660}},          // narrower: stays inside, bottom edge in
        {400, 300, 1, {500, -20}, {240, 0}},          // narrower: right edge in, top edge in
        {640, 300, 1, {-10, 100}, {0, 100}},          // exactly as wide as the view counts as inside
        {400, 600, 2, {-200, -300}, {-160, -240}},    // edges follow the scale (800 x 1200 shown)
    };
    for (const Case& c : cases) {
        make(c.w, c.h, c.at.x, c.at.y);
        field_->setScaleX(c.scale);
        field_->setScaleY(c.scale);
        tap();
        step();  // the end step queues the glide
        EXPECT_EQ(pos(), c.at);
        expectGlideTo(c.to);
        drag_->_remove();
    }
}

TEST_F(PanTest, WhatStandsOutOfTheMeasuredFieldForAWhileDoesNotPullItsTopEdgeUp) {
    make(400, 300, 100, 700);
    // An effect rises far above the field after it was measured (a construction or a balloon):
    // the field is still the small one, kept inside the view by its bottom edge.
    auto effect = std::make_shared<rt::Sprite>();
    effect->graphics().beginFill(0xFFFFFF);
    effect->graphics().drawRect(150, -800, 100, 800);
    effect->graphics().endFill();
    field_->addChild(effect);
    tap();
    step();
    expectGlideTo({100, 660});
}

TEST_F(PanTest, APinchScalesAboutTheMidpointOfItsStartPoints) {
    make(2000, 2000, -680, -520);  // (1000, 1000) of the field shows at (320, 480)
    input_.touchDown(1, 200, 480);
    input_.touchDown(2, 440, 480);
    input_.touchMove(2, 460, 480);  // the first distance is the base
    step();
    EXPECT_DOUBLE_EQ(drag_->scale(), 1);
    input_.touchMove(2, 500, 480);  // +40: 1 + 40 / 200
    step();
    EXPECT_DOUBLE_EQ(drag_->scale(), 1.2);
    EXPECT_NEAR(drag_->center().x, 1000, 1e-9);
    EXPECT_NEAR(drag_->center().y, 1000, 1e-9);
    const auto shown = [&] { return field_->localToGlobal({1000, 1000}); };
    EXPECT_NEAR(shown().x, 320, 1e-9);
    EXPECT_NEAR(shown().y, 480, 1e-9);
    EXPECT_TRUE(drag_->isZoom());
    EXPECT_FALSE(drag_->isMove());

    for (double x : {501.9, 503.8}) {  // changes below 2 units are dropped, not added up
        input_.touchMove(2, x, 480);
        step();
    }
    EXPECT_DOUBLE_EQ(drag_->scale(), 1.2);
    input_.touchMove(1, 150, 480);  // finger 0 opens it by 50 more: x 1.25; the centre stays put
    step();
    EXPECT_DOUBLE_EQ(drag_->scale(), 1.5);
    EXPECT_NEAR(shown().x, 320, 1e-9);
    EXPECT_NEAR(shown().y, 480, 1e-9);

    // Both fingers slide together and lift at once: no pan, no fling, and inside the limits no spring-back.
    const rt::Point at = pos();
    input_.touchMove(1, 150, 530);
    input_.touchMove(2, 503.8, 530);
    step();
    input_.touchUp(1, 150, 530);
    input_.touchUp(2, 503.8, 530);
    step(12);
    EXPECT_EQ(pos(), at);
    EXPECT_DOUBLE_EQ(drag_->scale(), 1.5);
}

TEST_F(PanTest, APinchBeyondTheLimitsSpringsBackInSteps) {
    struct Case {
        double change;  // finger distance change after the base (scale 1 + change / 200)
        std::vector<double> steps;
    };
    const Case cases[] = {
        {600, {4, 3}},                                  // 0.75 gives exactly 3
        {-140, {0.3, 0.375, 0.46875, 0.5859375, 0.6}},  // x 1.25, then the limit itself
        {1000, {4.5, 3.375, 3}},                        // a pinch stops at 3 x 1.5
        {-190, {0.3, 0.375, 0.46875, 0.5859375, 0.6}},  // and at 0.6 x 0.5
    };
    for (const Case& c : cases) {
        make(2000, 2000, -680, -520);
        input_.touchDown(1, 320, 0);
        input_.touchDown(2, 320, 240);
        input_.touchMove(2, 320, 241);
        step();
        input_.touchMove(2, 320, 241 + c.change);
        step();
        const rt::Point fixed = drag_->center();  // shows at (320, 120) throughout
        std::vector<double> seen{drag_->scale()};
        EXPECT_DOUBLE_EQ(field_->scaleX(), drag_->scale()) << "both axes are clamped";
        input_.touchUp(1, 320, 0);
        input_.touchUp(2, 320, 241 + c.change);
        step();  // the end step starts the spring-back
        for (int i = 0; i < 8 && seen.size() < c.steps.size(); ++i) {
            step();
            seen.push_back(drag_->scale());
            EXPECT_NEAR(field_->scaleX(), seen.back(), 1e-12);
            const rt::Point g = field_->localToGlobal(fixed);
            EXPECT_NEAR(g.x, 320, 1e-6);
            EXPECT_NEAR(g.y, 120, 1e-6);
        }
        ASSERT_EQ(seen.size(), c.steps.size());
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.steps[i], 1e-12) << c.change << " #" << i;
        step(3);
        EXPECT_NEAR(drag_->scale(), c.steps.back(), 1e-12) << "the spring-back has ended";
        drag_->_remove();
    }
}

TEST_F(PanTest, AfterASpringBackOnlyALaterTouchEndBringsTheFieldIntoView) {
    // Pinched to 0.3 about (320, 220), the field (1000 square) springs back to 0.6 at (-52, -92), partly
    // outside the view; a limit check would bring it to (0, 0).
    const auto pinchSmall = [&] {
        make(1000, 1000, -300, -300);
        input_.touchDown(1, 320, 100);
        input_.touchDown(2, 320, 340);
        input_.touchMove(2, 320, 341);
        step();
        input_.touchMove(2, 320, 201);
        step();
        ASSERT_NEAR(drag_->scale(), 0.3, 1e-12);
    };
    {
        SCOPED_TRACE("both fingers lifted in one frame");
        pinchSmall();
        input_.touchUp(1, 320, 100);
        input_.touchUp(2, 320, 201);
        step(20);
        EXPECT_NEAR(drag_->scale(), 0.6, 1e-12);
        EXPECT_NEAR(field_->x(), -52, 1e-9) << "no limit check after the spring-back";
        EXPECT_NEAR(field_->y(), -92, 1e-9);
        tap();
        step();
        expectGlideTo({0, 0});
        drag_->_remove();
    }
    {
        SCOPED_TRACE("lifted in two frames");
        pinchSmall();
        input_.touchUp(1, 320, 100);
        step();  // starts the spring-back
        input_.touchUp(2, 320, 201);
        step(3);
        EXPECT_NEAR(drag_->scale(), 0.5859375, 1e-12);
        step();  // the last spring-back step, then the second end step
        EXPECT_NEAR(drag_->scale(), 0.6, 1e-12);
        expectGlideTo({0, 0});
    }
}

TEST_F(PanTest, TheMouseWheelPinchesAboutThePointer) {
    make(2000, 2000, -680, -520);
    input_.wheel(320, 480, 3);  // 60 units apart more: x 1.3
    step(6);
    EXPECT_DOUBLE_EQ(drag_->scale(), 1.3);
    const rt::Point g = field_->localToGlobal({1000, 1000});
    EXPECT_NEAR(g.x, 320, 1e-9);
    EXPECT_NEAR(g.y, 480, 1e-9);
    input_.wheel(320, 480, -12);  // in: 240 units closer, x -0.2 then clamped to 0.3
    step(20);
    EXPECT_NEAR(drag_->scale(), 0.6, 1e-12) << "sprung back to the lower limit";
}

TEST_F(PanTest, GestureEndsAndHoldsOfTheGameController) {
    {
        SCOPED_TRACE("a finger left down cannot move the field");
        make(3000, 3000, -1000, -1000);
        input_.touchDown(1, 300, 500);
        input_.touchDown(2, 400, 500);
        input_.touchUp(2, 400, 500);
        input_.touchMove(1, 350, 560);
        step(12);
        EXPECT_EQ(pos(), rt::Point(-1000, -1000));
        input_.touchUp(1, 350, 560);
        drag_->_remove();
    }
    {
        SCOPED_TRACE("a stopped controller ignores touch ends");
        make(400, 300, -50, 100);
        drag_->_stop();
        tap();
        step(3);
        drag_->_start();
        step(12);
        EXPECT_EQ(pos(), rt::Point(-50, 100)) << "no end step was left pending";
        drag_->_remove();
    }
    {
        SCOPED_TRACE("ignoreCheck cancels the fling and the correction of a release");
        make(400, 300, 0, 100);
        input_.touchDown(1, 100, 200);
        for (int k = 1; k <= 3; ++k) {
            input_.touchMove(1, 100 - 30 * k, 200 + 30 * k);
            if (k < 3) step();
        }
        input_.touchUp(1, 10, 290);  // would fling left and then glide back to x = 0
        drag_->ignoreCheck();
        step(12);
        EXPECT_EQ(pos(), rt::Point(-90, 190)) << "the last move is still replayed";
        drag_->_remove();
    }
    {
        SCOPED_TRACE("a touch begin stops a glide at once");
        make(400, 300, -100, 100);
        tap();
        step(3);
        const rt::Point at = pos();
        input_.touchDown(1, 300, 500);
        step(3);
        EXPECT_EQ(pos(), at);
        input_.touchUp(1, 300, 500);
        drag_->_remove();
    }
}

TEST_F(PanTest, TheGestureAlsoEndsWhenThePointerLeavesOrLiftsOverNothing) {
    make(400, 300, -100, 100);
    input_.touchDown(1, 300, 500);
    input_.pointerLeft();
    step();
    expectGlideTo({0, 100});
    input_.touchUp(1, 300, 500);
    step();

    field_->setX(-100);
    input_.touchDown(1, 300, 500);
    clock_.advance(200);
    input_.touchUp(1, 1500, 500);  // over no display object: the stage itself is the target
    step();
    expectGlideTo({0, 100});
}

TEST_F(PanTest, SetScaleKeepsTheStageCentreAndRaisesNoLatch) {
    make(2000, 2000, -680, -520);
    drag_->setScale(2, 2);
    EXPECT_DOUBLE_EQ(field_->scaleX(), 2);
    EXPECT_DOUBLE_EQ(drag_->scale(), 2);
    EXPECT_EQ(pos(), rt::Point(-1680, -1520));
    EXPECT_FALSE(drag_->isZoom());
    // A drag afterwards starts from the new transform.
    input_.touchDown(1, 300, 500);
    input_.touchMove(1, 330, 520);
    step();
    EXPECT_EQ(pos(), rt::Point(-1650, -1500));
}

TEST_F(PanTest, ARemovedOrDestroyedControllerIgnoresTheStage) {
    make(400, 300, -100, 100);
    input_.touchDown(1, 300, 500);
    drag_->_remove();
    input_.touchUp(1, 300, 500);
    step(12);
    EXPECT_EQ(pos(), rt::Point(-100, 100));
    EXPECT_DOUBLE_EQ(drag_->scale(), 0);

    make(400, 300, -100, 100);
    input_.touchDown(1, 300, 500);
    drag_.reset();
    input_.touchUp(1, 300, 500);  // the stage subscription went with the controller
    input_.pointerLeft();
    SUCCEED();
}
