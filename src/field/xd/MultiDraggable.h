#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace rt {
class DisplayObject;
class Event;
class Stage;
class TouchEvent;
}  // namespace rt

namespace city {

/// Pans and pinch-zooms one display object (the target) with touches that land on another (the touch
/// surface). Touch handlers only record; the target moves only in `play_loop` (once per frame, called by
/// the owner) and in `setScale`. A one-finger drag is replayed through a trail one sampled point per
/// step, flung on release and glided back to cover (or stay inside) the view rectangle; a pinch beyond
/// the scale limits springs back in steps. Touch points are stage coordinates; the target's position,
/// edges and the view rectangle are in its parent's space, which must not be scaled or rotated relative
/// to the stage. "Scale" is the target's vertical scale; both axes are always scaled by one factor.
class MultiDraggable {
public:
    /// Switches the runtime to touch-point input, subscribes to touch begins on `touchSurface` and to the
    /// stage's pointer-left report, and measures the target's bounds.
    MultiDraggable(std::shared_ptr<rt::DisplayObject> target, std::shared_ptr<rt::DisplayObject> touchSurface);
    virtual ~MultiDraggable();
    MultiDraggable(const MultiDraggable&) = delete;
    MultiDraggable& operator=(const MultiDraggable&) = delete;

    /// Pinch sensitivity: a finger-distance change of c units scales by 1 + c / 100 x SCALE_SPEED.
    double SCALE_SPEED = 0.5;
    /// An option kept for the owner; no step depends on it.
    bool isOverMovingBoundAnimation = false;

    /// Rest range [min, max]; a pinch reaches [min x 0.5, max x 1.5].
    void setScaleLimit(double min, double max);
    /// The view rectangle in the target's parent space (each pair in either order).
    void setViewArea(double top, double bottom, double left, double right);
    /// Measures the target's bounds in its own space again (after its content changed size).
    void updateRect();
    /// Starts the per-frame step (no effect when started).
    void _start();
    /// Stops the per-frame step and empties the finger queue (no effect when stopped).
    void _stop();
    /// One step: spring-back, or glide, or trail replay and the end step of a finished gesture.
    void play_loop();
    /// Empties both glide queues, ends the spring-back and forgets a pinch awaiting its end step.
    void moment_clear();
    /// Sets the target's scales keeping the stage point (320, 480) on the same target point.
    void setScale(double scaleX, double scaleY);
    /// Abandons the gesture: no fingers, no glide, no touch end or move pending, trail emptied.
    void shutdown();
    /// Empties the finger queue and stops listening for touch moves.
    void touchReset();
    /// True when the scale changed (pinch or spring-back step) since the last `flgReset`.
    bool isZoom() const { return _is_zoom; }
    /// True when the target moved (pan or glide step) since the last `flgReset`.
    bool isMove() const { return _is_move; }
    /// Clears both latches.
    void flgReset();
    /// The pinch centre in the target's coordinates.
    rt::Point center() const { return centerLocal_; }
    /// The target's current vertical scale (0 once removed).
    double scale() const;
    /// Drops the touch-surface and pointer-left subscriptions and forgets the gesture and the target.
    void _remove();

    /// Circular ease-out: with t capped at d, c x sqrt(1 - (t/d - 1)^2) + b.
    static double easeCircOut(double t, double b, double c, double d);
    /// Cubic ease-in: with t capped at d, c x (t/d)^3 + b.
    static double easeCubicIn(double t, double b, double c, double d);

protected:
    /// A touch end anywhere on the stage (capture phase): ends the whole gesture.
    virtual void onTouchEnd(const rt::TouchEvent& e);

    /// 1 when a touch end waits for the end step.
    int touchEndFlg = 0;
    /// Bit value 2: a pinch changed the scale since the last end step.
    int limitCheckFlg = 0;
    /// 1 while started.
    int startFlg = 0;

private:
    struct LocusEntry {
        rt::Point point;
        int finger = 0;
    };
    struct Sub {
        std::weak_ptr<rt::DisplayObject> on;
        rt::EventDispatcher::ListenerId id = 0;
    };

    void onTouchBegin(const rt::TouchEvent& e);
    void onTouchMove(const rt::TouchEvent& e);
    void onMouseLeave();
    void listenMoves(bool on);
    void resync(rt::DisplayObject& target);
    void applyLocus(rt::DisplayObject& target, const LocusEntry& entry);
    void _touchEndShori(rt::DisplayObject& target);
    void limitCheck(rt::DisplayObject& target, double mx, double my);
    void springBackStep(rt::DisplayObject& target);
    /// Scales the transform by `factor` about the pinch centre; `exact` replaces the vertical scale.
    void scaleAboutCentre(rt::DisplayObject& target, double factor, std::optional<double> exact, bool clamp);
    void unsubscribe(Sub& s);
    Sub subscribe(rt::DisplayObject& on, const char* type, rt::EventDispatcher::Listener fn, int priority = 0,
                  bool capture = false);

    double SCALE_MIN = 0.8;
    double SCALE_MIN_OVER = 0.6;
    double SCALE_MAX = 2;
    double SCALE_MAX_OVER = 2.5;
    double VIEW_STAGE_MIN_X = -120, VIEW_STAGE_MAX_X = 760;
    double VIEW_STAGE_MIN_Y = -100, VIEW_STAGE_MAX_Y = 1220;

    std::weak_ptr<rt::DisplayObject> target_;
    std::weak_ptr<rt::DisplayObject> surface_;
    std::weak_ptr<rt::DisplayObject> stage_;
    rt::Rectangle OBJECT_RECT;

    std::vector<int> _downQueue;            // touch ids of the gesture, finger 0 first
    std::map<int, rt::Point> _touches;      // per touch id, the point last accepted
    std::optional<rt::Point> pts0_, pts1_;  // start points of fingers 0 and 1 at the last resync
    rt::Matrix _downMatrix;
    struct {
        bool has = false;
        rt::Point point;
        int finger = 0;
        int64_t time = 0;
    } pending_;
    std::deque<LocusEntry> mouseLocus;  // the trail; at most one entry added per step
    int locusUpdateCnt = 0;
    int64_t downTime = 0;  // 0 no burst; -999 while two fingers are down
    int64_t lt = 0;        // time of the move last added to the trail
    rt::Point prevDisp_;
    rt::Point frameMove_;
    std::array<double, 6> moment_x_log{}, moment_y_log{};  // newest first
    double lastDist_ = 0;
    bool takeBase_ = false;
    rt::Point centerStage_, centerLocal_;
    std::deque<double> momentX, momentY;
    bool momentIgnore = false;
    int shiftFlg = 0;
    bool _is_zoom = false, _is_move = false;

    Sub beginSub_, moveSub_, leaveSub_, endSub_, endStageSub_;
    rt::Lifetime life_;
};

}  // namespace city
