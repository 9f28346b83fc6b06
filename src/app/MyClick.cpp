/*
 * Turns the pointer events of one display object into taps, presses, drags, leaves and enters. A
 * press sets `down_flg`, and a release or leave clears it, so an ordinary tap needs both its press
 * and its release on the object. Most callbacks go through a short timer and run after the event
 * handler has returned, while the drag callback is called directly from a per-frame poll that
 * lives from press to release or leave.
 */
#include "app/MyClick.h"

#include "app/IFScene.h"
#include "app/Main.h"
#include "runtime/MovieClip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/Timers.h"

namespace city {

MyClick::MyClick(std::shared_ptr<rt::DisplayObject> o) : obj(std::move(o)) {
    meido_change_ng = dynamic_cast<Main*>(obj.get()) != nullptr || dynamic_cast<IFScene*>(obj.get()) != nullptr;
}

MyClick::~MyClick() {
    clearAll();
}

void MyClick::listen(const std::string& type) {
    for (const Sub& s : subs_)
        if (s.type == type) return;
    rt::EventDispatcher::Listener fn;
    if (type == rt::MouseEvent::MOUSE_DOWN)
        fn = [this](rt::Event& e) { onPress(static_cast<rt::MouseEvent&>(e)); };
    else if (type == rt::MouseEvent::MOUSE_UP)
        fn = [this](rt::Event& e) { onRelease(static_cast<rt::MouseEvent&>(e)); };
    else if (type == rt::MouseEvent::ROLL_OUT)
        fn = [this](rt::Event& e) { onLeave(static_cast<rt::MouseEvent&>(e)); };
    else if (type == rt::MouseEvent::ROLL_OVER)
        fn = [this](rt::Event& e) { onEnter(static_cast<rt::MouseEvent&>(e)); };
    else
        return;
    subs_.push_back({type, obj->addEventListener(type, std::move(fn), 0, false, life_.token())});
}

// Keys, brightness levels and `clickFlg` survive, so a record that stays in the registry can take
// new callbacks.
void MyClick::clearAll() {
    setFunc1 = setFunc2 = setFunc3 = setFunc4 = setFunc5 = nullptr;
    func1Flg = func2Flg = func3Flg = func4Flg = func5Flg = false;
    guard1 = guard2 = guard3 = guard4 = guard5 = rt::LifeToken{};
    downFrameNextFlg = 0;
    downEventFlg = 0;
    upOnlyFlg = 0;
    stopMove();
    for (const Sub& s : subs_) obj->removeEventListener(s.id);
    subs_.clear();
}

void MyClick::startMove() {
    if (sprite) return;
    sprite = std::make_shared<rt::Shape>();
    sprite->addEventListener(
        rt::Event::ENTER_FRAME, [this](rt::Event&) { pollMove(); }, 0, false, life_.token());
}

// The shape is the poll's only source of frame events, so releasing it ends the poll.
void MyClick::stopMove() {
    sprite.reset();
}

// A channel of 200 becomes 150 at -0.25 (times 0.75) and 213.75 at 0.25 (times 0.75 plus 63.75).
// Alpha is put back afterwards because the new transform carries its own.
void MyClick::meidoChange(double lightness) {
    if (meido_change_ng || obj->alpha() == 0) return;
    const double alpha = obj->alpha();
    rt::ColorTransform ct;
    if (lightness < 0) {
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 + lightness;
    } else {
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - lightness;
        ct.redOffset = ct.greenOffset = ct.blueOffset = 255 * lightness;
    }
    obj->setColorTransform(ct);
    obj->setAlpha(alpha);
}

void MyClick::showFrame(int frame) {
    if (auto* mc = dynamic_cast<rt::MovieClip*>(obj.get())) mc->gotoAndStop(frame);
}

void MyClick::schedule(const Callback& fn, const rt::LifeToken& guard, const rt::MouseEvent& e) {
    // The callback, its guard and a copy of the event are taken now; the call comes 1 ms later,
    // also when the registration is dropped meanwhile. The target is kept alive for the call.
    std::shared_ptr<rt::DisplayObject> keepTarget = e.targetObject();
    rt::timers().setTimeout(
        1,
        [fn, guard, ev = e, keepTarget, keepObj = obj]() mutable {
            if (rt::alive(guard) && fn) fn(ev);
        },
        guard);
}

void MyClick::onPress(rt::MouseEvent& e) {
    if (!clickFlg) return;
    if (func3Flg) {
        startMove();
        back_e = e;
        back_eX = static_cast<int>(e.stageX());
        back_eY = static_cast<int>(e.stageY());
    }
    down_flg = 1;
    meidoChange(meido);
    if (downFrameNextFlg == 1) showFrame(2);
    if (downEventFlg == 1) schedule(setFunc1, guard1, e);
}

// A release-only record needs no earlier press. Otherwise the pressed look is undone even when
// `clickFlg` was switched off after the press; only the callback is withheld.
void MyClick::onRelease(rt::MouseEvent& e) {
    stopMove();
    if (upOnlyFlg) {
        if (clickFlg && func2Flg) schedule(setFunc2, guard2, e);
        return;
    }
    if (down_flg == 0) return;
    down_flg = 0;
    meidoChange(defMeido);
    if (downFrameNextFlg == 1) showFrame(1);
    if (func2Flg && clickFlg) schedule(setFunc2, guard2, e);
}

// Clearing `down_flg` here means a release after sliding off and back is no tap. The leave
// callback needs a press in progress and a registered press or release callback.
void MyClick::onLeave(rt::MouseEvent& e) {
    stopMove();
    if (down_flg == 0) return;
    down_flg = 0;
    if (!func1Flg && !func2Flg) return;
    meidoChange(defMeido);
    if (func4Flg) schedule(setFunc4, guard4, e);
}

void MyClick::onEnter(rt::MouseEvent& e) {
    if (func5Flg) schedule(setFunc5, guard5, e);
}

// Compares with the press position, not with the previous frame, so a pointer resting elsewhere
// still triggers a call on each frame.
void MyClick::pollMove() {
    if (down_flg == 0 || !func3Flg || !back_e) return;
    rt::Stage* stage = obj->stage();
    if (!stage) return;
    const double sx = stage->mouseX(), sy = stage->mouseY();
    if (sx == back_eX && sy == back_eY) return;
    std::shared_ptr<rt::DisplayObject> target = back_e->targetObject();
    if (!target) target = obj;
    const rt::Point local = target->globalToLocal({sx, sy});
    back_e->setLocalX(local.x);
    back_e->setLocalY(local.y);
    if (rt::alive(guard3) && setFunc3) {
        Callback fn = setFunc3;  // the callback may drop this record
        rt::MouseEvent ev = *back_e;
        fn(ev);
    }
}

}  // namespace city
