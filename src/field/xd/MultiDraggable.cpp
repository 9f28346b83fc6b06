/*
 * Turns touches into motion of one display object in two halves: the handlers record finger
 * positions and the latest sample, and play_loop applies them frame by frame. onTouchBegin fixes a
 * base (matrix and start points); samples then pass through pending_ and the mouseLocus trail to
 * applyLocus, which pans from that base or zooms about the pinch centre. A finished touch raises
 * touchEndFlg, and once the trail is empty _touchEndShori starts a spring-back after an
 * out-of-range pinch or lets limitCheck queue a glide. Spring-back takes precedence over glide,
 * and glide over replay.
 */
#include "field/xd/MultiDraggable.h"

#include <algorithm>
#include <cmath>

#include "app/Main.h"
#include "field/xd/MatrixHelper.h"
#include "runtime/Clock.h"
#include "runtime/DisplayObject.h"
#include "runtime/Event.h"
#include "runtime/Multitouch.h"
#include "runtime/Stage.h"
#include "runtime/TouchEvent.h"

namespace city {

namespace {

constexpr int kBit = 2;                // the flag bit of limitCheckFlg and shiftFlg
constexpr int64_t kTwoFingers = -999;  // downTime while two fingers are down
constexpr double kMinMove = 10;        // one-finger moves shorter than this are not accepted
constexpr double kMinPinch = 2;        // finger-distance changes up to this are dropped
constexpr int64_t kFlingWindowMs = 80;
constexpr int kGlideSteps = 10;

/// Gives the axis (p, q) of a transform the length s, keeping its direction; exact on an unrotated axis.
void setAxisScale(double& p, double& q, double s) {
    // Setting the lone component directly avoids the rounding of a division by the length, and
    // copysign keeps a mirrored axis mirrored.
    if (q == 0) {
        p = std::copysign(s, p);
    } else if (p == 0) {
        q = std::copysign(s, q);
    } else {
        const double k = s / std::hypot(p, q);
        p *= k;
        q *= k;
    }
}

/// Latency of the trail replay by the number of entries added since the touch began.
int64_t latencyFor(int count) {
    // The first two entries replay at once; longer drags build up a backlog of up to 150 ms, which
    // keeps the target moving through steps that bring no new sample.
    if (count < 3) return 0;
    if (count < 5) return 30;
    if (count < 7) return 60;
    if (count < 9) return 90;
    if (count < 11) return 120;
    return 150;
}

/// The fling distance of one axis from its newest and previous frame movements.
double flingOf(double m0, double m1) {
    // A clear reversal drops the older movement: 4 after -15 flings by 4, while 12 after 9 flings
    // by 21.
    if (std::abs(m0) >= 1 && ((m0 > 0 && m1 < -10) || (m0 < 0 && m1 > 10))) return m0;
    return m0 + m1;
}

}  // namespace

MultiDraggable::MultiDraggable(std::shared_ptr<rt::DisplayObject> target,
                               std::shared_ptr<rt::DisplayObject> touchSurface)
    : target_(target), surface_(touchSurface) {
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TouchPoint);
    if (touchSurface) {
        beginSub_ = subscribe(*touchSurface, rt::TouchEvent::TOUCH_BEGIN, [this](rt::Event& e) {
            if (auto* t = dynamic_cast<rt::TouchEvent*>(&e)) onTouchBegin(*t);
        });
    }
    // The surface's stage is preferred, then the target's, then the application's; with none,
    // stage_ stays empty and onTouchBegin looks for it again.
    rt::Stage* stage = touchSurface ? touchSurface->stage() : nullptr;
    if (!stage && target) stage = target->stage();
    if (!stage && Main::getInstance()) stage = &Main::getInstance()->appStage();
    if (stage) {
        stage_ = stage->sharedSelf();
        leaveSub_ = subscribe(*stage, rt::Event::MOUSE_LEAVE, [this](rt::Event&) { onMouseLeave(); });
    }
    updateRect();
}

MultiDraggable::~MultiDraggable() {
    for (Sub* s : {&beginSub_, &moveSub_, &leaveSub_, &endSub_, &endStageSub_}) unsubscribe(*s);
}

MultiDraggable::Sub MultiDraggable::subscribe(rt::DisplayObject& on, const char* type, rt::EventDispatcher::Listener fn,
                                              int priority, bool capture) {
    return {on.sharedSelf(), on.addEventListener(type, std::move(fn), priority, capture, life_.token())};
}

void MultiDraggable::unsubscribe(Sub& s) {
    if (auto o = s.on.lock()) o->removeEventListener(s.id);
    // An emptied Sub counts as not listening: listenMoves and onTouchBegin test on.expired() so
    // that they never subscribe twice.
    s = {};
}

void MultiDraggable::setScaleLimit(double min, double max) {
    SCALE_MIN = min;
    SCALE_MIN_OVER = min * 0.5;
    SCALE_MAX = max;
    SCALE_MAX_OVER = max * 1.5;
}

void MultiDraggable::setViewArea(double top, double bottom, double left, double right) {
    VIEW_STAGE_MIN_Y = std::min(top, bottom);
    VIEW_STAGE_MAX_Y = std::max(top, bottom);
    VIEW_STAGE_MIN_X = std::min(left, right);
    VIEW_STAGE_MAX_X = std::max(left, right);
}

void MultiDraggable::updateRect() {
    // Bounds in the target's own space stay valid while it pans and zooms, because limitCheck
    // applies position and scale itself.
    if (auto t = target_.lock()) OBJECT_RECT = t->getBounds(t.get());
}

void MultiDraggable::_start() {
    startFlg = 1;
}

void MultiDraggable::_stop() {
    if (startFlg == 0) return;
    startFlg = 0;
    touchReset();
}

void MultiDraggable::touchReset() {
    _downQueue.clear();
    listenMoves(false);
}

void MultiDraggable::listenMoves(bool on) {
    if (!on) {
        unsubscribe(moveSub_);
        return;
    }
    auto surface = surface_.lock();
    if (!surface || !moveSub_.on.expired()) return;
    moveSub_ = subscribe(*surface, rt::TouchEvent::TOUCH_MOVE, [this](rt::Event& e) {
        if (auto* t = dynamic_cast<rt::TouchEvent*>(&e)) onTouchMove(*t);
    });
}

void MultiDraggable::resync(rt::DisplayObject& target) {
    // Slides are measured from this matrix and these points, so a finger that joins does not make
    // the target jump. The queue must hold at least one finger.
    _downMatrix = target.matrix();
    pts0_ = _touches[_downQueue[0]];
    pts1_.reset();
    if (_downQueue.size() > 1) pts1_ = _touches[_downQueue[1]];
    prevDisp_ = {};
}

void MultiDraggable::onTouchBegin(const rt::TouchEvent& e) {
    // A touch that begins during the spring-back is not queued, so its later moves are ignored as
    // well.
    if (shiftFlg & kBit) return;
    auto target = target_.lock();
    if (!target) return;
    if (_downQueue.empty()) {
        _touches.clear();
        listenMoves(true);
        if (stage_.expired()) {
            if (auto s = surface_.lock(); s && s->stage()) stage_ = s->stage()->sharedSelf();
        }
        auto stage = stage_.lock();
        if (stage && endSub_.on.expired()) {
            auto handler = [this](rt::Event& ev) {
                if (auto* t = dynamic_cast<rt::TouchEvent*>(&ev)) onTouchEnd(*t);
            };
            endSub_ = subscribe(*stage, rt::TouchEvent::TOUCH_END, handler, 1, true);
            // The capture phase misses ends whose target is the stage itself (over no display object).
            endStageSub_ = subscribe(
                *stage, rt::TouchEvent::TOUCH_END,
                [this, handler, s = stage.get()](rt::Event& ev) {
                    // Ends that bubble up from a child were already handled in the capture phase;
                    // the phase test prevents a second run.
                    if (ev.target() == s && ev.eventPhase() == rt::EventPhase::AtTarget) handler(ev);
                },
                1);
        }
    }
    touchEndFlg = 0;
    if (std::find(_downQueue.begin(), _downQueue.end(), e.touchPointID) == _downQueue.end())
        _downQueue.push_back(e.touchPointID);
    _touches[e.touchPointID] = {e.stageX(), e.stageY()};

    // Trail points belong to the old base and would shift the target wrongly if replayed against
    // the new one that resync takes below.
    mouseLocus.clear();
    moment_x_log.fill(0);
    moment_y_log.fill(0);
    resync(*target);
    if (_downQueue.size() >= 2) takeBase_ = true;
    momentX.clear();
    momentY.clear();
    momentIgnore = false;
    downTime = 0;
    locusUpdateCnt = 0;
}

void MultiDraggable::onTouchMove(const rt::TouchEvent& e) {
    const auto it = std::find(_downQueue.begin(), _downQueue.end(), e.touchPointID);
    if (it == _downQueue.end()) return;
    const rt::Point p(e.stageX(), e.stageY());
    // The distance is taken from the last accepted point, so slow movement adds up: two moves of 6
    // units the same way pass as 12.
    rt::Point& last = _touches[e.touchPointID];
    if (_downQueue.size() == 1 && rt::Point::distance(p, last) < kMinMove) return;
    last = p;
    const int64_t now = rt::getTimer();
    pending_.has = true;
    pending_.point = p;
    pending_.finger = static_cast<int>(it - _downQueue.begin());
    pending_.time = now;
    if (_downQueue.size() == 1) {
        if (downTime == 0) downTime = std::max<int64_t>(now, 1);  // 0 means no burst
    } else {
        mouseLocus.clear();
        // The negative time makes the elapsed time in play_loop exceed every latency, so pinch
        // samples are applied without delay.
        downTime = kTwoFingers;
    }
}

void MultiDraggable::onTouchEnd(const rt::TouchEvent&) {
    if (target_.expired()) return;
    // Leftover pinch samples must go: with the finger queue empty, one from finger 0 would be
    // taken for a slide from _downMatrix and undo the zoom made since the last touch began.
    if (_downQueue.size() > 1) {
        mouseLocus.clear();
        pending_.has = false;
    }
    touchReset();
    // A finger that rested before lifting should not fling: a last sample at 1000 ms and a release
    // at 1100 ms exceed the window.
    if (rt::getTimer() - lt > kFlingWindowMs) momentIgnore = true;
    touchEndFlg = 1;
}

void MultiDraggable::onMouseLeave() {
    if (target_.expired()) return;
    touchReset();
    touchEndFlg = 1;
}

void MultiDraggable::play_loop() {
    if (startFlg == 0) return;
    auto target = target_.lock();
    if (!target) return;
    if (shiftFlg & kBit) {
        springBackStep(*target);
        if (shiftFlg & kBit) return;
    }
    if (!momentX.empty() || !momentY.empty()) {
        double x = target->x(), y = target->y();
        if (!momentX.empty()) {
            // Queue entries are absolute positions, not offsets, so each step replaces the
            // coordinate whatever it was before.
            x = momentX.front();
            momentX.pop_front();
        }
        if (!momentY.empty()) {
            y = momentY.front();
            momentY.pop_front();
        }
        target->setX(x);
        target->setY(y);
        _is_move = true;
        return;
    }

    frameMove_ = {};
    if (pending_.has) {
        mouseLocus.push_back({pending_.point, pending_.finger});
        lt = pending_.time;
        ++locusUpdateCnt;
        pending_.has = false;
    }
    const int64_t latency = latencyFor(locusUpdateCnt);
    // Latency counts from the start of the burst: with downTime 1000 and three entries added,
    // replay goes on from 1030 ms. One entry leaves per step, so a backlog drains over several
    // frames.
    if (downTime != 0 && rt::getTimer() - downTime >= latency && !mouseLocus.empty()) {
        const LocusEntry entry = mouseLocus.front();
        mouseLocus.pop_front();
        applyLocus(*target, entry);
    }
    if (mouseLocus.empty() && downTime != kTwoFingers) downTime = 0;

    // Shifts each log by one to free slot 0 for this step. Steps without movement log 0, so older
    // movement ages out before the end step reads the two newest slots.
    std::rotate(moment_x_log.rbegin(), moment_x_log.rbegin() + 1, moment_x_log.rend());
    std::rotate(moment_y_log.rbegin(), moment_y_log.rbegin() + 1, moment_y_log.rend());
    moment_x_log[0] = frameMove_.x;
    moment_y_log[0] = frameMove_.y;

    if (touchEndFlg == 1 && mouseLocus.empty()) {
        _touchEndShori(*target);
        touchEndFlg = 0;
    }
}

void MultiDraggable::applyLocus(rt::DisplayObject& target, const LocusEntry& entry) {
    std::optional<rt::Point> c0, c1;
    if (entry.finger == 0) {
        c0 = entry.point;
    } else if (!_downQueue.empty()) {
        c0 = _touches[_downQueue[0]];
    }
    if (entry.finger != 0) {
        if (_downQueue.size() >= 2) c1 = entry.point;
    } else if (_downQueue.size() >= 2) {
        c1 = _touches[_downQueue[1]];
    }

    // The slide is the whole displacement since the base, so skipped samples cause no drift. From
    // (100, 100) to (130, 110) it is (30, 10); after an earlier (20, 8), the frame movement is
    // (10, 2).
    if (const auto slide = MatrixHelper::deltaMatrixArray({pts0_, pts1_, c0, c1})) {
        target.setMatrix(rt::Matrix::multiply(_downMatrix, *slide));
        const rt::Point d(slide->tx, slide->ty);
        if (prevDisp_.x != 0 && prevDisp_.y != 0) frameMove_ = d.subtract(prevDisp_);
        prevDisp_ = d;
        _is_move = true;
        return;
    }

    if (_downQueue.empty() || !c0 || !c1) return;
    const double dist = rt::Point::distance(*c0, *c1);
    // The first pinch step only sets the base distance; otherwise it would be compared with the
    // distance of an earlier pinch.
    if (takeBase_) {
        lastDist_ = dist;
        takeBase_ = false;
    }
    if (_downQueue.size() >= 2 && pts0_ && pts1_) {
        // The centre comes from the start points, so it stays put on the stage during the pinch;
        // springBackStep uses it again later.
        centerStage_ = rt::Point::interpolate(*pts0_, *pts1_, 0.5);
        centerLocal_ = target.globalToLocal(centerStage_);
    }
    if (dist == lastDist_) return;
    const double change = dist - lastDist_;
    lastDist_ = dist;
    // lastDist_ is already updated, so small changes are dropped rather than summed. A change of
    // 20 at speed 0.5 gives a factor of 1.1.
    if (std::abs(change) <= kMinPinch) return;
    scaleAboutCentre(target, 1 + change / 100 * SCALE_SPEED, std::nullopt, true);
    _is_zoom = true;
    limitCheckFlg |= kBit;
}

void MultiDraggable::scaleAboutCentre(rt::DisplayObject& target, double factor, std::optional<double> exact,
                                      bool clamp) {
    const rt::Matrix old = target.matrix();
    rt::Matrix m = old;
    m.a *= factor;
    m.b *= factor;
    m.c *= factor;
    m.d *= factor;
    if (clamp) {
        const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        const double cx = std::clamp(sx, SCALE_MIN_OVER, SCALE_MAX_OVER);
        const double cy = std::clamp(sy, SCALE_MIN_OVER, SCALE_MAX_OVER);
        if (cx != sx) setAxisScale(m.a, m.b, cx);
        if (cy != sy) setAxisScale(m.d, m.c, cy);
    }
    if (exact) setAxisScale(m.d, m.c, *exact);
    // Scaling moves the centre, and the translation takes that back: local x 50 going from scale 1
    // to 1.2 lands at 60, so tx drops by 10.
    const rt::Point before = old.transformPoint(centerLocal_);
    const rt::Point after = m.transformPoint(centerLocal_);
    m.tx += before.x - after.x;
    m.ty += before.y - after.y;
    target.setMatrix(m);
}

void MultiDraggable::_touchEndShori(rt::DisplayObject& target) {
    if (limitCheckFlg & kBit) {
        limitCheckFlg &= ~kBit;
        const double s = target.scaleY();
        if (s < SCALE_MIN || s > SCALE_MAX) {
            shiftFlg |= kBit;
        } else {
            limitCheck(target, 0, 0);
        }
        return;
    }
    if (momentIgnore) {
        momentIgnore = false;
        moment_x_log.fill(0);
        moment_y_log.fill(0);
        limitCheck(target, 0, 0);
        return;
    }
    limitCheck(target, flingOf(moment_x_log[0], moment_x_log[1]), flingOf(moment_y_log[0], moment_y_log[1]));
}

void MultiDraggable::limitCheck(rt::DisplayObject& target, double mx, double my) {
    momentX.clear();
    momentY.clear();
    const double x = target.x(), y = target.y();
    const double left = x + OBJECT_RECT.left() * target.scaleX();
    const double right = x + OBJECT_RECT.right() * target.scaleX();
    const double top = y + OBJECT_RECT.top() * target.scaleY();
    const double bottom = y + OBJECT_RECT.bottom() * target.scaleY();

    // Wider (taller) than the view: cover it, the left (top) edge winning; otherwise stay inside it,
    // the right (bottom) edge winning. The size is that of the measured rectangle, the same one the
    // edges come from: effects and ghosts standing out of the field for a while must not turn
    // "stay inside" into "cover" and pull a small field's top edge up to the view's top.
    auto correct = [](double& m, double lo, double hi, double minV, double maxV, bool cover) {
        // The second test has the last word, which is why the order differs between the branches.
        // For edges -100 and 1000 in a view from -120 to 760, m goes from 0 to -20 to cover the
        // left side.
        if (cover) {
            if (hi + m < maxV) m += maxV - (hi + m);
            if (lo + m > minV) m += minV - (lo + m);
        } else {
            if (lo + m < minV) m += minV - (lo + m);
            if (hi + m > maxV) m += maxV - (hi + m);
        }
    };
    correct(mx, left, right, VIEW_STAGE_MIN_X, VIEW_STAGE_MAX_X, right - left > VIEW_STAGE_MAX_X - VIEW_STAGE_MIN_X);
    correct(my, top, bottom, VIEW_STAGE_MIN_Y, VIEW_STAGE_MAX_Y, bottom - top > VIEW_STAGE_MAX_Y - VIEW_STAGE_MIN_Y);
    if (mx == 0 && my == 0) return;
    for (int i = 1; i <= kGlideSteps; ++i) {
        // The glide starts fast and ends exactly on the goal: for mx = 100 the first step is at
        // about 44 and the tenth at 100.
        const double k = easeCircOut(i, 0, 1, kGlideSteps);
        momentX.push_back(x + mx * k);
        momentY.push_back(y + my * k);
    }
}

void MultiDraggable::springBackStep(rt::DisplayObject& target) {
    const double s = target.scaleY();
    double factor = 1;
    std::optional<double> exact;
    // Each step multiplies by a fixed factor, and the step that would cross the limit lands on it
    // instead. With a maximum of 2, scale 3 goes to 2.25 and then 2; with a minimum of 0.8, 0.7
    // goes straight to 0.8.
    if (s > SCALE_MAX) {
        factor = 0.75;
        if (s * factor < SCALE_MAX) exact = SCALE_MAX;
    } else if (s < SCALE_MIN) {
        factor = 1.25;
        if (s * factor > SCALE_MIN) exact = SCALE_MIN;
    } else {
        shiftFlg &= ~kBit;
        limitCheck(target, 0, 0);
        return;
    }
    _is_zoom = true;
    if (exact) factor = *exact / s;
    centerLocal_ = target.globalToLocal(centerStage_);
    scaleAboutCentre(target, factor, exact, false);
    const double now = target.scaleY();
    if (now >= SCALE_MIN && now <= SCALE_MAX) shiftFlg &= ~kBit;
}

void MultiDraggable::moment_clear() {
    momentX.clear();
    momentY.clear();
    shiftFlg &= ~kBit;
    limitCheckFlg = 0;
}

void MultiDraggable::setScale(double scaleX, double scaleY) {
    auto target = target_.lock();
    if (!target) return;
    const rt::Point p = target->globalToLocal({320, 480});
    const rt::Point before = target->matrix().transformPoint(p);
    target->setScaleX(scaleX);
    target->setScaleY(scaleY);
    const rt::Point after = target->matrix().transformPoint(p);
    target->setX(target->x() + before.x - after.x);
    target->setY(target->y() + before.y - after.y);
    // A one-finger slide rebuilds the target from this matrix, so a stale one would bring back the
    // old scale.
    _downMatrix = target->matrix();
}

void MultiDraggable::shutdown() {
    touchReset();
    moment_clear();
    touchEndFlg = 0;
    pending_.has = false;
    mouseLocus.clear();
}

void MultiDraggable::flgReset() {
    _is_zoom = false;
    _is_move = false;
}

double MultiDraggable::scale() const {
    auto t = target_.lock();
    return t ? t->scaleY() : 0;
}

void MultiDraggable::_remove() {
    unsubscribe(beginSub_);
    unsubscribe(moveSub_);
    unsubscribe(leaveSub_);
    _downQueue.clear();
    _touches.clear();
    pts0_.reset();
    pts1_.reset();
    _downMatrix.identity();
    target_.reset();
}

double MultiDraggable::easeCircOut(double t, double b, double c, double d) {
    // Capping t keeps u from rising above 0, so past d the curve stays at b + c instead of turning
    // back; d must not be 0.
    const double u = std::min(t, d) / d - 1;
    return c * std::sqrt(1 - u * u) + b;
}

double MultiDraggable::easeCubicIn(double t, double b, double c, double d) {
    const double u = std::min(t, d) / d;
    return c * u * u * u + b;
}

}  // namespace city
