#pragma once
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/Lifetime.h"
#include "runtime/MouseEvent.h"
#include "runtime/Sprite.h"

namespace rt {
class MovieClip;
class Stage;
}  // namespace rt

namespace city {

class DepthManager;
class DummySprite;
class Main;

/// Turns a container of list rows, seen through a mask, into a vertically draggable list: the rows
/// follow the finger once it moved more than 10 units, glide on after the release, spring back past
/// either end and are hidden far outside the mask. The owner calls `play_loop` once per frame.
/// Positions are the container's y in its parent's space; a larger y shows earlier rows.
class MyScroll {
public:
    /// Takes the container, finds its scene, subscribes to the pointer and measures (`checkMySize`).
    explicit MyScroll(std::shared_ptr<rt::Sprite> target);
    ~MyScroll();
    MyScroll(const MyScroll&) = delete;
    MyScroll& operator=(const MyScroll&) = delete;

    /// Installs the hit area over the rows and measures the range; call after every refill.
    void checkMySize();
    /// Creates the scroll bar over the knob `_sign` and the track; the step buttons are optional.
    void toUseDepthMeter(std::shared_ptr<rt::Sprite> _sign, std::shared_ptr<rt::Sprite> depthEventArea,
                         std::shared_ptr<rt::Sprite> depthUe = nullptr,
                         std::shared_ptr<rt::Sprite> depthShita = nullptr);
    /// Removes the scroll bar.
    void toEjectDepthMeter();
    /// Adds a clip (once) whose pointer notifications drive the scroller like the container's.
    void addRegistHandler(const std::shared_ptr<rt::DisplayObject>& obj);
    /// `play_loop` works from now on.
    void _start() { startFlg = true; }
    /// `play_loop` stops working.
    void _stop() { startFlg = false; }
    /// The per-frame step: spring-back, glide, culling and the scroll bar.
    void play_loop();
    /// True while the list glides or was just dragged by more than 5 units a step.
    bool isMoving() const { return std::abs(loopMovementY) > 5 || std::abs(movementY) > 5; }
    /// The position value (container y - MIN_Y) / DISTANCE limited to 0..1; 0 while the range is 0.
    double getNowPercent() const;
    /// Puts the container at MIN_Y + DISTANCE x percents and shows it on the scroll bar.
    void OrderDepth(double percents);
    /// The release handler: the pointer is no longer down.
    void _noTouch() { mouseDownFlg = 0; }
    /// The leave handler (same as a release).
    void _mouseLeave() { mouseDownFlg = 0; }
    /// Removes the hit area, stops all motion, removes the bar and every subscription.
    void _remove();

    /// Least height of the hit area.
    double MIN_HIT_SIZE = 0;
    /// The rows are shorter than `MIN_HIT_SIZE`.
    bool isMinimum = false;

    /// Smallest and largest allowed container y (the end and the start of the list shown).
    double minY() const { return MIN_Y; }
    double maxY() const { return MAX_Y; }

private:
    void onPress(rt::MouseEvent& e);
    void onMove(rt::MouseEvent& e);
    void subscribe(rt::EventDispatcher& d, const char* type, void (MyScroll::*fn)(rt::MouseEvent&));
    void onRelease(rt::MouseEvent&) { _noTouch(); }
    void cull();

    Main* main = nullptr;
    std::shared_ptr<rt::Sprite> TargetContainer;
    std::shared_ptr<DummySprite> tgHitArea;
    bool startFlg = false;
    double DISTANCE = 0;
    std::unique_ptr<DepthManager> depthManager;
    double click_Y = 0;
    double def_click_Y = 0;
    double VIEW_AREA_MIN_Y = std::numeric_limits<double>::quiet_NaN();
    double VIEW_AREA_MAX_Y = std::numeric_limits<double>::quiet_NaN();
    double MIN_Y = 0, MAX_Y = 0;
    int zeroFlg = 0;
    int mouseDownFlg = 0;
    double movementY = 0;
    double loopMovementY = 0;
    std::weak_ptr<rt::DisplayObject> scene;
    double TargetMementoY = 0;
    std::vector<std::weak_ptr<rt::MovieClip>> containsMcs;
    std::vector<std::weak_ptr<rt::DisplayObject>> handlers;

    struct Sub {
        std::weak_ptr<rt::DisplayObject> on;
        rt::EventDispatcher::ListenerId id;
    };
    std::vector<Sub> subs_;
    rt::Lifetime life_;
};

}  // namespace city
