/*
 * Turns mouse, finger and wheel input into mouse, roll and touch events on the object under the
 * pointer. One touch at a time is primary and also drives the mouse events through primaryDown(),
 * primaryMove() and primaryUp(); primaryId_ names it and is negative when there is none. Targets
 * come from find(), which searches the display tree from front to back. A wheel turn can also
 * start a simulated two-point pinch, which onFrame() moves and ends over the following frames.
 */
#include "runtime/PointerInput.h"

#include <algorithm>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/MouseEvent.h"
#include "runtime/Multitouch.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/TouchEvent.h"

namespace rt {

namespace {

// A hit without a target means that something lies under the point but does not take the event
// itself; the caller decides who gets it.
struct Hit {
    DisplayObject* target = nullptr;
    bool hit = false;
};

// Searches `o` at one point given twice: `g` on the stage, for masks and hit areas, and `l` in the
// object's own space. Later children lie in front, so the lists are walked from the end and the
// first match wins.
Hit find(DisplayObject& o, const Point& g, const Point& l) {
    if (!o.visible() || o.isMask()) return {};
    if (o.mask() && !o.mask()->hitTestPoint(g.x, g.y, true)) return {};
    // An object that is not interactive cannot be a target; it only reports the hit, which its
    // container may claim.
    if (!o.isInteractive()) return {nullptr, o.hitTestSelf(l.x, l.y)};
    if (auto* sp = dynamic_cast<Sprite*>(&o); sp && sp->hitArea()) {
        // The hit area replaces the sprite's own shapes; interactive children in front of it still take
        // their presses (a dialog whose hit area swallows every touch keeps working buttons).
        if (sp->mouseChildren()) {
            const auto& kids = sp->children();
            for (size_t i = kids.size(); i-- > 0;) {
                DisplayObject& child = *kids[i];
                // The hit area may itself be a child; it is skipped here because it is tested
                // below on behalf of the sprite.
                if (!child.isInteractive() || &child == sp->hitArea().get()) continue;
                const Hit r = find(child, g, child.matrix().inverted().transformPoint(l));
                if (r.target) return r;
            }
        }
        if (sp->hitArea()->hitTestPoint(g.x, g.y, true)) return {o.mouseEnabled() ? &o : nullptr, true};
        return {};
    }
    if (DisplayObjectContainer* c = o.asContainer()) {
        const auto& kids = c->children();
        for (size_t i = kids.size(); i-- > 0;) {
            DisplayObject& child = *kids[i];
            // The inverted matrix takes the point one level down: for a child merely moved to
            // (100, 50), the point (120, 60) becomes (20, 10).
            const Hit r = find(child, g, child.matrix().inverted().transformPoint(l));
            if (!r.hit) continue;
            // With mouseChildren off, a hit on a child counts as one on the container. If the
            // container is disabled as well, the search goes on behind that child.
            if (!c->mouseChildren()) {
                if (o.mouseEnabled()) return {&o, true};
                continue;
            }
            if (r.target) return r;
            // A shape or bitmap hit belongs to this container; a disabled interactive child lets it through.
            if (!child.isInteractive() && o.mouseEnabled()) return {&o, true};
        }
    }
    // Tested last, because the container's own drawing lies behind its children.
    if (o.hitTestSelf(l.x, l.y)) return {o.mouseEnabled() ? &o : nullptr, true};
    return {};
}

// Lists the target and its parents, deepest first. The stage is left out, so it gets no roll
// events.
std::vector<std::shared_ptr<DisplayObject>> chainOf(const std::shared_ptr<DisplayObject>& target) {
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* o = target.get(); o && !dynamic_cast<Stage*>(o); o = o->parent()) {
        if (auto s = o->sharedSelf()) chain.push_back(std::move(s));
    }
    return chain;
}

}  // namespace

PointerInput::PointerInput(Stage& stage) : stage_(stage) {}

std::shared_ptr<DisplayObject> PointerInput::targetAt(double x, double y) const {
    const Hit h = find(stage_, {x, y}, {x, y});
    if (h.target) {
        if (auto s = h.target->sharedSelf()) return s;
    }
    // The stage answers where nothing takes the hit, so a press on empty ground still has a
    // target.
    return stage_.sharedSelf();
}

void PointerInput::sendMouse(const char* type, const std::shared_ptr<DisplayObject>& target, double x, double y,
                             int delta) {
    DisplayObject* t = target ? target.get() : &stage_;
    MouseEvent e(type, x, y);
    e.buttonDown = buttonDown_;
    e.delta = delta;
    e.bindTarget(target);
    t->dispatchEvent(e);
}

void PointerInput::sendTouch(const char* type, int id, bool primary, double x, double y) {
    // The mode is read for each event, so a switch takes effect even in the middle of a touch.
    if (Multitouch::inputMode() != MultitouchInputMode::TouchPoint) return;
    // Searched afresh for each event, since mouse listeners that ran just before may have changed
    // the display tree. A touch therefore follows what lies under it and is not tied to the object
    // where it began.
    std::shared_ptr<DisplayObject> target = targetAt(x, y);
    TouchEvent e(type, id, primary, x, y);
    e.bindTarget(target);
    (target ? target.get() : static_cast<DisplayObject*>(&stage_))->dispatchEvent(e);
}

// Reports a change of the object under the pointer in the order MOUSE_OUT, ROLL_OUT, ROLL_OVER,
// MOUSE_OVER. Roll events go only to objects found in one chain and not in the other: moving
// between two buttons of the same panel sends the panel none.
void PointerInput::updateOver(const std::shared_ptr<DisplayObject>& target, double x, double y) {
    std::shared_ptr<DisplayObject> old = overTarget_.lock();
    if (old == target) return;
    const std::vector<std::shared_ptr<DisplayObject>> chain = chainOf(target);
    std::vector<std::shared_ptr<DisplayObject>> oldChain;
    for (const auto& w : overChain_) {
        // Objects destroyed since the last change drop out here and get no ROLL_OUT.
        if (auto s = w.lock()) oldChain.push_back(std::move(s));
    }
    // The new state is stored before any event goes out, so a listener that causes further input
    // is compared with the new target. The local shared pointers keep the old objects alive while
    // their listeners run.
    overTarget_ = target;
    overChain_.assign(chain.begin(), chain.end());
    auto inChain = [](const std::vector<std::shared_ptr<DisplayObject>>& c, const std::shared_ptr<DisplayObject>& o) {
        return std::find(c.begin(), c.end(), o) != c.end();
    };
    auto related = [&](MouseEvent& e, const std::shared_ptr<DisplayObject>& r) { e.relatedObject = r; };
    if (old) {
        MouseEvent e(MouseEvent::MOUSE_OUT, x, y);
        e.buttonDown = buttonDown_;
        related(e, target);
        e.bindTarget(old);
        old->dispatchEvent(e);
    }
    for (const auto& o : oldChain) {  // deepest first
        if (inChain(chain, o)) continue;
        MouseEvent e(MouseEvent::ROLL_OUT, x, y);
        e.buttonDown = buttonDown_;
        related(e, target);
        e.bindTarget(o);
        o->dispatchEvent(e);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {  // outermost first
        if (inChain(oldChain, *it)) continue;
        MouseEvent e(MouseEvent::ROLL_OVER, x, y);
        e.buttonDown = buttonDown_;
        related(e, old);
        e.bindTarget(*it);
        (*it)->dispatchEvent(e);
    }
    if (target && !dynamic_cast<Stage*>(target.get())) {
        MouseEvent e(MouseEvent::MOUSE_OVER, x, y);
        e.buttonDown = buttonDown_;
        related(e, old);
        e.bindTarget(target);
        target->dispatchEvent(e);
    }
}

void PointerInput::primaryDown(double x, double y) {
    stage_.setMousePosition(x, y);
    std::shared_ptr<DisplayObject> t = targetAt(x, y);
    // A press on an input field gives it the focus for typing; a press anywhere else takes it away.
    const auto field = std::dynamic_pointer_cast<TextField>(t);
    stage_.setFocus(field && field->type() == TextFieldType::Input ? t : nullptr);
    // A finger sends no moves before it lands, so the over events are brought up to date before
    // the press.
    updateOver(t, x, y);
    buttonDown_ = true;
    downTarget_ = t;
    sendMouse(MouseEvent::MOUSE_DOWN, t, x, y);
}

void PointerInput::primaryMove(double x, double y) {
    stage_.setMousePosition(x, y);
    std::shared_ptr<DisplayObject> t = targetAt(x, y);
    updateOver(t, x, y);
    sendMouse(MouseEvent::MOUSE_MOVE, t, x, y);
}

void PointerInput::primaryUp(double x, double y) {
    stage_.setMousePosition(x, y);
    std::shared_ptr<DisplayObject> t = targetAt(x, y);
    updateOver(t, x, y);
    // Cleared after updateOver(), so roll events still report the button as held while MOUSE_UP
    // reports it as released.
    buttonDown_ = false;
    sendMouse(MouseEvent::MOUSE_UP, t, x, y);
    std::shared_ptr<DisplayObject> down = downTarget_.lock();
    downTarget_.reset();
    // A click needs press and release on the same object; dragging off it before the release gives
    // MOUSE_UP alone.
    if (down && down == t) sendMouse(MouseEvent::CLICK, t, x, y);
}

void PointerInput::mouseDown(double x, double y) {
    if (primaryId_ >= 0 && primaryId_ != kMouseTouchId) return;  // a finger drives the pointer
    primaryId_ = kMouseTouchId;
    touches_[kMouseTouchId] = {x, y};
    primaryDown(x, y);
    sendTouch(TouchEvent::TOUCH_BEGIN, kMouseTouchId, true, x, y);
}

void PointerInput::mouseMove(double x, double y) {
    if (primaryId_ >= 0 && primaryId_ != kMouseTouchId) return;
    primaryMove(x, y);
    // A move with no button held sends mouse events only; touch moves need a press that
    // mouseDown() accepted.
    if (primaryId_ == kMouseTouchId) {
        touches_[kMouseTouchId] = {x, y};
        sendTouch(TouchEvent::TOUCH_MOVE, kMouseTouchId, true, x, y);
    }
}

void PointerInput::mouseUp(double x, double y) {
    // Drops a release whose press was ignored because a finger was driving the pointer.
    if (primaryId_ != kMouseTouchId) return;
    primaryId_ = -1;
    touches_.erase(kMouseTouchId);
    primaryUp(x, y);
    sendTouch(TouchEvent::TOUCH_END, kMouseTouchId, true, x, y);
}

void PointerInput::touchDown(int id, double x, double y) {
    // A second press of an id that is still down is ignored, so a touch begins only once.
    if (touches_.count(id)) return;
    const bool synthetic = id == kPinchIdA || id == kPinchIdB;
    // The pinch points are never primary, so the wheel causes no presses or clicks. A finger that
    // began as secondary is not promoted when the primary one lifts; the next new finger can be.
    const bool primary = !synthetic && primaryId_ < 0;
    touches_[id] = {x, y};
    if (primary) {
        primaryId_ = id;
        primaryDown(x, y);
    }
    sendTouch(TouchEvent::TOUCH_BEGIN, id, primary, x, y);
}

void PointerInput::touchMove(int id, double x, double y) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second = {x, y};
    const bool primary = id == primaryId_;
    if (primary) primaryMove(x, y);
    sendTouch(TouchEvent::TOUCH_MOVE, id, primary, x, y);
}

void PointerInput::touchUp(int id, double x, double y) {
    // An unknown id erases nothing and ends here, so TOUCH_END needs an earlier begin.
    if (!touches_.erase(id)) return;
    const bool primary = id == primaryId_;
    if (primary) {
        primaryId_ = -1;
        primaryUp(x, y);
    }
    sendTouch(TouchEvent::TOUCH_END, id, primary, x, y);
}

void PointerInput::wheel(double x, double y, int notches) {
    if (notches == 0) return;
    stage_.setMousePosition(x, y);
    sendMouse(MouseEvent::MOUSE_WHEEL, targetAt(x, y), x, y, notches);
    if (!pinch_.active) {
        const bool realTouch = std::any_of(touches_.begin(), touches_.end(),
                                           [](const auto& t) { return t.first != kPinchIdA && t.first != kPinchIdB; });
        // A held finger or mouse button rules out the pinch, whose points would mix with the real
        // touches; MOUSE_WHEEL has been sent by then.
        if (realTouch) return;
        pinch_ = Pinch{};
        pinch_.active = true;
        pinch_.centre = {x, y};
        pinch_.distance = 2 * kPinchHalfSpan;
        // This point stays where it is for the whole pinch; only the other one moves.
        touchDown(kPinchIdA, x - kPinchHalfSpan, y);
        touchDown(kPinchIdB, x + kPinchHalfSpan, y);
    }
    // Turns add up until the next frame that uses them, so three notches in between become one
    // move of three steps.
    pinch_.pending += notches * kPinchPerNotch;
    pinch_.idleFrames = 0;
}

void PointerInput::onFrame() {
    if (!pinch_.active) return;
    const Point& c = pinch_.centre;
    auto moveB = [&] { touchMove(kPinchIdB, c.x - kPinchHalfSpan + pinch_.distance, c.y); };
    if (pinch_.phase == 0) {  // the base distance
        // The first frame repeats the starting distance, and pending turns wait one frame more, so
        // listeners have a reference before the distance changes.
        pinch_.phase = 1;
        moveB();
        return;
    }
    if (pinch_.pending != 0) {
        // Never let the points cross: keep at least 10 units between them.
        pinch_.distance = std::max(10.0, pinch_.distance + pinch_.pending);
        pinch_.pending = 0;
        pinch_.idleFrames = 0;
        moveB();
        return;
    }
    // The second frame in a row without a turn lifts both points; the first one only counts.
    if (++pinch_.idleFrames >= 2) {
        pinch_.active = false;
        touchUp(kPinchIdA, c.x - kPinchHalfSpan, c.y);
        touchUp(kPinchIdB, c.x - kPinchHalfSpan + pinch_.distance, c.y);
    }
}

void PointerInput::pointerLeft() {
    // A null target sends the leaving events to the whole old chain and over events to nobody. A
    // button or touch that is held stays held.
    updateOver(nullptr, stage_.mouseX(), stage_.mouseY());
    MouseEvent e(MouseEvent::MOUSE_LEAVE, stage_.mouseX(), stage_.mouseY());
    e.bindTarget(stage_.sharedSelf());
    stage_.dispatchEvent(e);
}

}  // namespace rt
