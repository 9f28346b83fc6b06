#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/Lifetime.h"
#include "runtime/MouseEvent.h"

namespace city {

/// One registered display object of the tap registry: its callbacks, pressed state, integer keys and
/// brightness levels. Callbacks are deferred by a 1 ms one-shot timer; the drag poll runs per frame.
class MyClick {
public:
    /// A callback of the registry; it receives a copy of the pointer event.
    using Callback = std::function<void(rt::MouseEvent&)>;

    /// A record for `obj`; brightness changes are off for the application object and scenes.
    explicit MyClick(std::shared_ptr<rt::DisplayObject> obj);
    ~MyClick();
    MyClick(const MyClick&) = delete;
    MyClick& operator=(const MyClick&) = delete;

    /// 1 while the object is pressed.
    int down_flg = 0;
    /// Press brightness.
    double meido = 0;
    /// Resting brightness.
    double defMeido = 0;
    /// Presses and releases are accepted.
    bool clickFlg = true;
    /// 1 when a press starts the press callback.
    int downEventFlg = 0;
    /// Callbacks: 1 press, 2 release (tap), 3 drag poll, 4 leave, 5 enter.
    Callback setFunc1, setFunc2, setFunc3, setFunc4, setFunc5;
    /// Which of the five callbacks is registered.
    bool func1Flg = false, func2Flg = false, func3Flg = false, func4Flg = false, func5Flg = false;
    /// Liveness guards of the five callbacks (an expired guard skips its call).
    rt::LifeToken guard1, guard2, guard3, guard4, guard5;
    /// 1 for the frame-switching tap variant.
    int downFrameNextFlg = 0;
    /// 1 when the release callback came from the release-only registration.
    int upOnlyFlg = 0;
    /// The registered object, held until the record is dropped.
    std::shared_ptr<rt::DisplayObject> obj;
    /// Integer tags set by the screen.
    int key = 0, key_sub = 0;
    /// Brightness changes switched off.
    bool meido_change_ng = false;
    /// The press event kept for the drag poll.
    std::optional<rt::MouseEvent> back_e;
    /// The press position in stage coordinates, fraction dropped.
    int back_eX = 0, back_eY = 0;

    /// Subscribes the record's handler for a pointer notification type (once per type).
    void listen(const std::string& type);
    /// Drops the callbacks and flags, stops the drag poll and detaches every pointer listener.
    void clearAll();
    /// Starts the per-frame drag poll (no effect while it runs).
    void startMove();
    /// Stops the drag poll.
    void stopMove();
    /// True while the drag poll runs.
    bool isMoving() const { return static_cast<bool>(sprite); }
    /// Applies a brightness: multipliers 1 + l (l < 0) or 1 - l with offsets 255 l; alpha is kept.
    void meidoChange(double lightness);
    /// Shows `frame` when the object has a timeline.
    void showFrame(int frame);

    /// Press on the object.
    void onPress(rt::MouseEvent& e);
    /// Release on the object.
    void onRelease(rt::MouseEvent& e);
    /// The pointer left the object and all its descendants.
    void onLeave(rt::MouseEvent& e);
    /// The pointer entered the object.
    void onEnter(rt::MouseEvent& e);

private:
    void schedule(const Callback& fn, const rt::LifeToken& guard, const rt::MouseEvent& e);
    void pollMove();

    /// The per-frame callback source of the drag poll (exists while the poll runs).
    std::shared_ptr<rt::DisplayObject> sprite;
    struct Sub {
        std::string type;
        rt::EventDispatcher::ListenerId id;
    };
    std::vector<Sub> subs_;
    rt::Lifetime life_;
};

}  // namespace city
