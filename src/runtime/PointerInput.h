#pragma once
#include <map>
#include <memory>
#include <vector>

#include "runtime/Point.h"

namespace rt {

class DisplayObject;
class Stage;

/// Turns pointer input in stage coordinates into display-tree events.
///
/// - Target: the deepest visible, pointer-enabled interactive object under the point (children
///   before their parent, top child first). A hit on a shape or bitmap targets its container; an
///   object with mouseEnabled false lets the hit through to what lies below it; a container with
///   mouseChildren false takes the hits of its descendants; a sprite's hitArea replaces its own
///   shape; masks clip hits. Nothing hit: the stage.
/// - Mouse: press, release, move, click (press and release on the same target), wheel, and the
///   over/out (bubbling, target changes) and roll over/out (each ancestor entered or left) events.
///   The mouse is also touch point 0, so touch listeners work with a mouse.
/// - Touch: each finger gives touch begin/move/end with its id; the first finger down is the
///   primary touch point and also drives the mouse events. Touch events are sent only while
///   Multitouch's input mode is TouchPoint (the default).
/// - Wheel: besides MOUSE_WHEEL, a wheel turn pinches: two synthetic touch points (ids 1001 and
///   1002) go down 200 units apart centred on the pointer; one frame later the second moves by 0
///   (the pinch's base distance), in the following frames it moves 20 units outwards per notch away
///   from the user (inwards toward the user), and two frames after the last notch both lift.
///   The synthetic points never drive mouse events; no pinch starts while a real touch is down.
/// - Focus: a press on an input text field gives it the stage's focus (typing goes to it, see
///   KeyboardInput); a press on anything else takes the focus away.
/// - Leaving the window: roll/out events for everything under the pointer, then MOUSE_LEAVE on the stage.
class PointerInput {
public:
    static constexpr int kMouseTouchId = 0;
    static constexpr int kPinchIdA = 1001;
    static constexpr int kPinchIdB = 1002;
    static constexpr double kPinchHalfSpan = 100;
    static constexpr double kPinchPerNotch = 20;

    explicit PointerInput(Stage& stage);

    void mouseDown(double x, double y);
    void mouseMove(double x, double y);
    void mouseUp(double x, double y);
    /// A finger (id >= 1) touches, moves or lifts.
    void touchDown(int id, double x, double y);
    void touchMove(int id, double x, double y);
    void touchUp(int id, double x, double y);
    /// A wheel turn of `notches` at (x, y).
    void wheel(double x, double y, int notches);
    /// The pointer left the window.
    void pointerLeft();
    /// Called once per frame in step 1: steps the wheel pinch.
    void onFrame();

    /// The pointer target at a stage point (the stage when nothing else is hit).
    std::shared_ptr<DisplayObject> targetAt(double x, double y) const;
    /// True while the mouse button (or the primary finger) is down.
    bool buttonDown() const { return buttonDown_; }

private:
    void primaryDown(double x, double y);
    void primaryMove(double x, double y);
    void primaryUp(double x, double y);
    void updateOver(const std::shared_ptr<DisplayObject>& target, double x, double y);
    void sendMouse(const char* type, const std::shared_ptr<DisplayObject>& target, double x, double y, int delta = 0);
    void sendTouch(const char* type, int id, bool primary, double x, double y);

    Stage& stage_;
    bool buttonDown_ = false;
    int primaryId_ = -1;  // the touch id driving the mouse events, -1 none
    std::weak_ptr<DisplayObject> downTarget_;
    std::weak_ptr<DisplayObject> overTarget_;
    std::vector<std::weak_ptr<DisplayObject>> overChain_;  // target first, up to (not including) the stage
    std::map<int, Point> touches_;

    struct Pinch {
        bool active = false;
        Point centre;
        double distance = 0;  // current distance of the two points
        double pending = 0;   // wheel distance not yet sent
        int phase = 0;        // 0 just begun, 1 base sent, 2 moving
        int idleFrames = 0;
    } pinch_;
};

}  // namespace rt
