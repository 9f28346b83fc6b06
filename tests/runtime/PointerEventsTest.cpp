/*
 * Feeds raw mouse, touch and wheel calls to a PointerInput tied to a small Stage tree and checks
 * which events reach which objects, in what order. The fixture builds the tree and can hook
 * listeners to its five objects that append to one shared log, which tests compare as a whole and
 * clear between steps. Input state such as the object under the pointer carries over from call to
 * call, so the steps within a test depend on each other. Positions are stage coordinates, and no
 * test moves a container, so a square's x and y are also its place on the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/MouseEvent.h"
#include "runtime/Multitouch.h"
#include "runtime/PointerInput.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TouchEvent.h"

using namespace rt;

namespace {

// The rectangle is drawn from the local origin and placed by x and y, so a local coordinate is the
// stage coordinate minus the square's position.
std::shared_ptr<Sprite> square(double x, double y, double size, const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->setX(x);
    s->setY(y);
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, size, size);
    return s;
}

// Stage > panel (0..200) > button (20..80 inside panel, two halves as children).
class PointerEvents : public ::testing::Test {
protected:
    // input_ is built from *stage_, and members are initialised in declaration order, so stage_
    // has to stay declared before input_.
    PointerEvents() : stage_(std::make_shared<Stage>()), input_(*stage_) {
        stage_->setName("stage");
        panel_ = stage_->add(square(0, 0, 200, "panel"));
        // The button draws nothing itself and is hit only through its halves: left covers x 20..50
        // and right x 50..80, both at y 20..50.
        button_ = panel_->add(std::make_shared<Sprite>());
        button_->setName("button");
        left_ = button_->add(square(20, 20, 30, "left"));
        right_ = button_->add(square(50, 20, 30, "right"));
    }
    // Records "<type>@<currentTarget>" for the given types on every object.
    void record(const std::vector<const char*>& types, bool capture = false) {
        for (DisplayObject* o : {static_cast<DisplayObject*>(stage_.get()), static_cast<DisplayObject*>(panel_.get()),
                                 static_cast<DisplayObject*>(button_.get()), static_cast<DisplayObject*>(left_.get()),
                                 static_cast<DisplayObject*>(right_.get())}) {
            for (const char* t : types) {
                // The name is copied into the listener, so a log entry can be made without
                // touching the object again. Capture listeners mark their entries with "^" instead
                // of "@".
                const std::string name = o->name();
                o->addEventListener(
                    t, [this, name, capture](Event& e) { log_.push_back(e.type() + (capture ? "^" : "@") + name); }, 0,
                    capture);
            }
        }
    }
    std::shared_ptr<Stage> stage_;
    PointerInput input_;
    std::shared_ptr<Sprite> panel_, button_, left_, right_;
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(PointerEvents, CaptureFromStageThenTargetThenBubble) {
    // All five objects get both kinds of listener, yet seven entries are expected, not ten: the
    // target's own capture listener stays silent, and right is not on the path from the stage to
    // left.
    record({MouseEvent::MOUSE_DOWN}, true);
    record({MouseEvent::MOUSE_DOWN}, false);
    input_.mouseDown(30, 30);
    EXPECT_EQ(log_,
              (std::vector<std::string>{"mouseDown^stage", "mouseDown^panel", "mouseDown^button", "mouseDown@left",
                                        "mouseDown@button", "mouseDown@panel", "mouseDown@stage"}));
    // stopPropagation in the capture phase stops the rest; local coordinates are the target's.
    log_.clear();
    // No point inside left has a negative local x, so -1 surviving the release proves the target
    // listener never ran; had it run, it would have stored 30 - 20 = 10.
    double localX = -1;
    panel_->addEventListener(
        MouseEvent::MOUSE_UP, [](Event& e) { e.stopPropagation(); }, 0, true);
    left_->addEventListener(MouseEvent::MOUSE_UP, [&](Event& e) { localX = static_cast<MouseEvent&>(e).localX(); });
    input_.mouseUp(30, 30);
    EXPECT_EQ(localX, -1);
    // The listener sits on the stage, but localX is still measured in the object that was hit,
    // while stageX keeps the stage position.
    stage_->addEventListener(MouseEvent::MOUSE_MOVE, [&](Event& e) {
        auto& me = static_cast<MouseEvent&>(e);
        localX = me.localX();
        EXPECT_EQ(me.stageX(), 35);
    });
    input_.mouseMove(35, 30);
    EXPECT_EQ(localX, 15);  // in `left`, which starts at x = 20
}

TEST_F(PointerEvents, RollEventsOnlyWhenLeavingTheWholeObject) {
    record({MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT, MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT});
    input_.mouseMove(30, 30);  // onto left: roll over panel, button, left (outermost first)
    // Roll events go to each entered object separately, from the outside in, whereas mouseOver is
    // sent to the target once and bubbles. The stage is also listened to but gets no roll event.
    EXPECT_EQ(log_, (std::vector<std::string>{"rollOver@panel", "rollOver@button", "rollOver@left", "mouseOver@left",
                                              "mouseOver@button", "mouseOver@panel", "mouseOver@stage"}));
    log_.clear();
    input_.mouseMove(60, 30);  // left -> right inside the button: no roll event for button or panel
    // Leaving is reported in full before entering: mouseOut bubbles from the old target, then
    // rollOut, then rollOver, then mouseOver bubbles from the new one.
    EXPECT_EQ(log_, (std::vector<std::string>{"mouseOut@left", "mouseOut@button", "mouseOut@panel", "mouseOut@stage",
                                              "rollOut@left", "rollOver@right", "mouseOver@right", "mouseOver@button",
                                              "mouseOver@panel", "mouseOver@stage"}));
    log_.clear();
    input_.mouseMove(61, 31);  // same target: nothing
    EXPECT_TRUE(log_.empty());
    // The panel contains both the old and the new target, so it gets neither rollOut nor rollOver;
    // right and button are rolled out, innermost first.
    input_.mouseMove(150, 150);  // onto the panel itself: the button is left
    EXPECT_EQ(log_,
              (std::vector<std::string>{"mouseOut@right", "mouseOut@button", "mouseOut@panel", "mouseOut@stage",
                                        "rollOut@right", "rollOut@button", "mouseOver@panel", "mouseOver@stage"}));
    log_.clear();
    input_.pointerLeft();  // leaving the window: everything is left, then the stage hears of it
    bool left = false;
    stage_->addEventListener(MouseEvent::MOUSE_LEAVE, [&](Event&) { left = true; });
    // The log is compared after both calls, so this second one must add no further out events, yet
    // the stage still gets MOUSE_LEAVE with the pointer already gone.
    input_.pointerLeft();
    EXPECT_EQ(log_, (std::vector<std::string>{"mouseOut@panel", "mouseOut@stage", "rollOut@panel"}));
    EXPECT_TRUE(left);
}

TEST_F(PointerEvents, ClickNeedsPressAndReleaseOnTheSameTarget) {
    int clicks = 0;
    left_->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
    input_.mouseDown(30, 30);
    input_.mouseUp(35, 35);
    EXPECT_EQ(clicks, 1);
    input_.mouseDown(60, 30);  // pressed on `right`, released on `left`
    input_.mouseUp(30, 30);
    EXPECT_EQ(clicks, 1);
    // A target removed between press and release gets no click, and nothing dangles.
    input_.mouseDown(30, 30);
    // The tree and the fixture each hold a reference to left, and both are dropped here while the
    // press is still pending.
    button_->removeChild(left_);
    left_.reset();
    input_.mouseUp(30, 30);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, TouchIdsPrimaryPointAndMouseAsTouch) {
    std::vector<std::string> seen;
    // Listening in the capture phase lets the stage note the touch before any object below it.
    stage_->addEventListener(
        TouchEvent::TOUCH_BEGIN,
        [&](Event& e) {
            auto& t = static_cast<TouchEvent&>(e);
            seen.push_back("begin" + std::to_string(t.touchPointID) + (t.isPrimaryTouchPoint ? "p" : ""));
        },
        0, true);
    stage_->addEventListener(TouchEvent::TOUCH_END, [&](Event& e) {
        seen.push_back("end" + std::to_string(static_cast<TouchEvent&>(e).touchPointID));
    });
    int downs = 0;
    stage_->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++downs; });
    // The first finger down is primary ("p"). The second is not, and it does not become primary
    // when the first lifts, so it never causes a mouse press.
    input_.touchDown(1, 30, 30);
    input_.touchDown(2, 60, 30);
    input_.touchUp(1, 30, 30);
    input_.touchUp(2, 60, 30);
    EXPECT_EQ(downs, 1);  // only the primary finger drives the mouse
    // The mouse also appears as a primary touch point with id 0, which makes this the second mouse
    // press counted.
    input_.mouseDown(10, 10);
    input_.mouseUp(10, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin1p", "begin2", "end1", "end2", "begin0p", "end0"}));
    // Outside touch-point mode only the mouse events come.
    Multitouch::setInputMode(MultitouchInputMode::None);
    input_.touchDown(1, 30, 30);
    input_.touchUp(1, 30, 30);
    Multitouch::setInputMode(MultitouchInputMode::TouchPoint);
    EXPECT_EQ(seen.size(), 6u);
    // One press came from the primary finger, one from the mouse and one from the finger in mode
    // None.
    EXPECT_EQ(downs, 3);
}

TEST_F(PointerEvents, WheelPinchesWithTwoSyntheticPointsOverFrames) {
    std::vector<std::string> seen;
    auto log = [&](const char* what) {
        // The returned listener outlives this call, so it copies the pointer `what` and refers
        // only to `seen`, which lives for the whole test.
        return [&seen, what](Event& e) {
            auto& t = static_cast<TouchEvent&>(e);
            seen.push_back(std::string(what) + std::to_string(t.touchPointID) + ":" +
                           std::to_string(static_cast<int>(t.stageX())));
        };
    };
    stage_->addEventListener(TouchEvent::TOUCH_BEGIN, log("b"));
    stage_->addEventListener(TouchEvent::TOUCH_MOVE, log("m"));
    stage_->addEventListener(TouchEvent::TOUCH_END, log("e"));
    int mouseDowns = 0, wheels = 0;
    stage_->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++mouseDowns; });
    stage_->addEventListener(MouseEvent::MOUSE_WHEEL, [&](Event& e) { wheels += static_cast<MouseEvent&>(e).delta; });
    // The two points start 100 to each side of the wheel position: 300 - 100 = 200 and 300 + 100 =
    // 400.
    input_.wheel(300, 500, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"b1001:200", "b1002:400"}));
    input_.onFrame();  // base distance
    input_.onFrame();  // spread by 2 notches
    input_.onFrame();
    input_.onFrame();  // two idle frames: lift
    // Point 1001 stays at 200 while 1002 goes from 400 to 440, so two notches widen the distance
    // from 200 to 240. Both points lift where they last stood.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"b1001:200", "b1002:400", "m1002:400", "m1002:440", "e1001:200", "e1002:440"}));
    // The synthetic points must not press the mouse, while the wheel event itself still arrives
    // with its delta of 2.
    EXPECT_EQ(mouseDowns, 0);
    EXPECT_EQ(wheels, 2);
}
