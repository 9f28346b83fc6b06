/*
 * Moves a container of rows vertically, from pointer events and from a per-frame step. The pointer
 * handlers share mouseDownFlg: 0 is up, 1 is pressed, 3 is dragging. onMove shifts the container
 * itself, while play_loop moves it only in state 0, for the glide and the spring-back. checkMySize
 * sets the limits MIN_Y and MAX_Y that the step, the bar and OrderDepth rely on. After _remove the
 * object has no container and cannot be started again.
 */
#include "app/MyScroll.h"

#include <algorithm>

#include "app/DepthManager.h"
#include "app/DummySprite.h"
#include "app/IFScene.h"
#include "app/Main.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

namespace city {

MyScroll::MyScroll(std::shared_ptr<rt::Sprite> target) : main(Main::getInstance()), TargetContainer(std::move(target)) {
    for (rt::DisplayObject* p = TargetContainer->parent(); p; p = p->parent()) {
        if (dynamic_cast<IFScene*>(p)) {
            scene = p->sharedSelf();
            break;
        }
    }
    subscribe(*TargetContainer, rt::MouseEvent::MOUSE_DOWN, &MyScroll::onPress);
    subscribe(*TargetContainer, rt::MouseEvent::MOUSE_MOVE, &MyScroll::onMove);
    subscribe(*TargetContainer, rt::MouseEvent::MOUSE_UP, &MyScroll::onRelease);
    subscribe(*TargetContainer, rt::MouseEvent::ROLL_OUT, &MyScroll::onRelease);
    // The scene reports releases as well, so letting go outside the container still ends the drag.
    if (auto s = scene.lock()) {
        subscribe(*s, rt::MouseEvent::MOUSE_UP, &MyScroll::onRelease);
        subscribe(*s, rt::MouseEvent::ROLL_OUT, &MyScroll::onRelease);
    }
    rt::Stage* stage = TargetContainer->stage();
    if (!stage && main) stage = main->stage();
    if (stage) subscribe(*stage, rt::MouseEvent::MOUSE_LEAVE, &MyScroll::onRelease);
    checkMySize();
}

MyScroll::~MyScroll() {
    // The listeners capture a raw this, so they must not outlive the object; dispatchers that are
    // already gone need no removal.
    for (const Sub& s : subs_)
        if (auto o = s.on.lock()) o->removeEventListener(s.id);
}

void MyScroll::subscribe(rt::EventDispatcher& d, const char* type, void (MyScroll::*fn)(rt::MouseEvent&)) {
    auto* obj = dynamic_cast<rt::DisplayObject*>(&d);
    if (!obj) return;
    const auto id = d.addEventListener(
        type, [this, fn](rt::Event& e) { (this->*fn)(static_cast<rt::MouseEvent&>(e)); }, 0, false, life_.token());
    subs_.push_back({obj->sharedSelf(), id});
}

void MyScroll::checkMySize() {
    // The old hit area goes first so that it cannot enlarge the bounds measured for the new one.
    if (tgHitArea) tgHitArea->_remove();
    const rt::Rectangle b = TargetContainer->getBounds(TargetContainer.get());
    tgHitArea = std::make_shared<DummySprite>();
    tgHitArea->_start(*TargetContainer, b.left(), b.top(), b.width, std::max(b.height, MIN_HIT_SIZE), 0);
    isMinimum = b.height < MIN_HIT_SIZE;

    const rt::DisplayObject* parent = TargetContainer->parent();
    const rt::Rectangle p = TargetContainer->getBounds(parent);
    const double y0 = TargetContainer->y();
    // Both distances start at the container's origin. With a mask from 100 to 500, y0 100 and rows
    // from 100 to 1100, over is 0 and under 1000, so MAX_Y is 100, MIN_Y -500 and DISTANCE 600.
    const double over = std::abs(p.top() - y0);
    const double under = std::abs(p.bottom() - y0);
    MIN_Y = y0 - under;
    MAX_Y = y0 + over;
    if (const auto& mask = TargetContainer->mask()) {
        const rt::Rectangle m = mask->getBounds(mask->parent());
        VIEW_AREA_MIN_Y = m.top();
        VIEW_AREA_MAX_Y = m.bottom();
        MIN_Y = m.bottom() - under;
        MAX_Y = m.top() + over;
    }
    // Rows 200 high under that mask would give MIN_Y 300 and MAX_Y 100; such a list is pinned at
    // its current y with a range of 0.
    if (MAX_Y < MIN_Y) MIN_Y = MAX_Y = y0;
    DISTANCE = MAX_Y - MIN_Y;
}

void MyScroll::toUseDepthMeter(std::shared_ptr<rt::Sprite> _sign, std::shared_ptr<rt::Sprite> depthEventArea,
                               std::shared_ptr<rt::Sprite> depthUe, std::shared_ptr<rt::Sprite> depthShita) {
    toEjectDepthMeter();
    depthManager = std::make_unique<DepthManager>(*this, std::move(_sign), std::move(depthEventArea));
    if (depthUe && depthShita) depthManager->addUpDownBtn(std::move(depthUe), std::move(depthShita));
}

void MyScroll::toEjectDepthMeter() {
    if (!depthManager) return;
    depthManager->_remove();
    depthManager.reset();
}

void MyScroll::addRegistHandler(const std::shared_ptr<rt::DisplayObject>& obj) {
    if (!obj) return;
    // A second subscription would run onMove twice per event, and the second run would zero the
    // glide speed.
    for (const auto& h : handlers)
        if (h.lock() == obj) return;
    handlers.push_back(obj);
    subscribe(*obj, rt::MouseEvent::MOUSE_DOWN, &MyScroll::onPress);
    subscribe(*obj, rt::MouseEvent::MOUSE_MOVE, &MyScroll::onMove);
    subscribe(*obj, rt::MouseEvent::MOUSE_UP, &MyScroll::onRelease);
    subscribe(*obj, rt::MouseEvent::ROLL_OUT, &MyScroll::onRelease);
}

void MyScroll::onPress(rt::MouseEvent& e) {
    if (mouseDownFlg == 1) return;
    zeroFlg = 0;
    movementY = 0;
    loopMovementY = 0;
    click_Y = def_click_Y = e.stageY();
    mouseDownFlg = 1;
}

void MyScroll::onMove(rt::MouseEvent& e) {
    const double sy = e.stageY();
    if (mouseDownFlg == 1) {
        // Truncation makes 10.9 count as 10, so dragging starts at 11 units. click_Y still holds
        // the press position, so the first step covers that whole distance.
        const double d = std::trunc(def_click_Y - sy);
        if (std::abs(d) <= 10) return;
        mouseDownFlg = 3;
    }
    if (mouseDownFlg == 3) {
        movementY = click_Y - sy;
        TargetContainer->setY(TargetContainer->y() - movementY);
        click_Y = def_click_Y = sy;
        if (zeroFlg == 0) loopMovementY = -movementY;
    }
}

void MyScroll::play_loop() {
    if (!startFlg || !TargetContainer) return;
    double y = TargetContainer->y();
    // Past an end, the spring replaces the glide: 80 units too far start a speed of 10 back, which
    // the factor below cuts to 9.2. zeroFlg keeps the side, 1 below MIN_Y and 2 above MAX_Y.
    if (mouseDownFlg == 0 && zeroFlg == 0) {
        if (y < MIN_Y) {
            loopMovementY = (MIN_Y - y) / 8;
            zeroFlg = 1;
        } else if (y > MAX_Y) {
            loopMovementY = (MAX_Y - y) / 8;
            zeroFlg = 2;
        }
    }
    if (loopMovementY != 0 && mouseDownFlg == 0) {
        loopMovementY *= 0.92;
        // When the last drag step was under one unit, clearing zeroFlg makes the next frame derive
        // the spring speed anew from the remaining distance; otherwise the first speed simply
        // decays.
        if (std::trunc(movementY) == 0) {
            movementY = 0;
            zeroFlg = 0;
        }
        if (loopMovementY > -0.2 && loopMovementY < 0.2) {
            loopMovementY = 0;
            zeroFlg = 0;
        }
        y += loopMovementY;
        if (zeroFlg == 2 && y <= MAX_Y) {
            y = MAX_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        } else if (zeroFlg == 1 && y >= MIN_Y) {
            y = MIN_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        }
        TargetContainer->setY(y);
    }
    cull();
    // A range of 0 has no position value: the knob stays where it is.
    if (depthManager && DISTANCE != 0) depthManager->synchroDepth((TargetContainer->y() - MIN_Y) / DISTANCE);
}

void MyScroll::cull() {
    const double ty = TargetContainer->y();
    if (ty == TargetMementoY) return;
    const bool noMin = std::isnan(VIEW_AREA_MIN_Y) || VIEW_AREA_MIN_Y == 0;
    const bool noMax = std::isnan(VIEW_AREA_MAX_Y) || VIEW_AREA_MAX_Y == 0;
    if (noMin && noMax) return;
    TargetMementoY = ty;
    // The cached rows are kept while exactly one child is not a MovieClip; any other count
    // rebuilds the list.
    if (static_cast<int>(containsMcs.size()) != TargetContainer->numChildren() - 1) {
        containsMcs.clear();
        for (const auto& child : TargetContainer->children())
            if (auto mc = std::dynamic_pointer_cast<rt::MovieClip>(child)) containsMcs.push_back(mc);
    }
    for (const auto& w : containsMcs) {
        auto mc = w.lock();
        if (!mc) continue;
        const double r = mc->y() + ty;
        const double h = mc->height();
        // With a view from 100 to 500, a row 50 high is hidden at positions below 50 or above 550.
        mc->setVisible(!(r + h < VIEW_AREA_MIN_Y || r - h > VIEW_AREA_MAX_Y));
    }
}

double MyScroll::getNowPercent() const {
    if (DISTANCE == 0) return 0;
    return std::clamp((TargetContainer->y() - MIN_Y) / DISTANCE, 0.0, 1.0);
}

void MyScroll::OrderDepth(double percents) {
    if (!TargetContainer) return;
    // The value is not limited here: 0.25 in the range -500 to 100 gives -350, and a y past an end
    // is pulled back by play_loop.
    TargetContainer->setY(MIN_Y + DISTANCE * percents);
    if (depthManager && DISTANCE != 0) depthManager->synchroDepth((TargetContainer->y() - MIN_Y) / DISTANCE);
}

void MyScroll::_remove() {
    if (tgHitArea) tgHitArea->_remove();
    tgHitArea.reset();
    mouseDownFlg = 0;
    zeroFlg = 0;
    loopMovementY = 0;
    movementY = 0;
    TargetMementoY = 0;
    // A range of 0 also makes getNowPercent return before it would touch the released container.
    DISTANCE = 0;
    MAX_Y = 0;
    MIN_Y = 0;
    toEjectDepthMeter();
    containsMcs.clear();
    for (const Sub& s : subs_)
        if (auto o = s.on.lock()) o->removeEventListener(s.id);
    subs_.clear();
    handlers.clear();
    scene.reset();
    TargetContainer.reset();
    main = nullptr;
}

}  // namespace city
