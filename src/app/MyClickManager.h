#pragma once
#include <memory>
#include <vector>

#include "app/MyClick.h"

namespace city {

/// The registry through which the game's controls receive presses, taps, drags and leaves.
/// One record per display object; every lookup scans the records by object identity.
/// Callbacks never run inside the input event: each is started by a one-shot 1 ms timer.
/// The first registration of a kind wins; a registration stays until it is dropped explicitly.
class MyClickManager {
public:
    using Callback = MyClick::Callback;
    using Obj = std::shared_ptr<rt::DisplayObject>;

    /// A registry whose tap, press and press-and-release registrations use `commonDownMeido`.
    explicit MyClickManager(double commonDownMeido = 0);
    ~MyClickManager();
    MyClickManager(const MyClickManager&) = delete;
    MyClickManager& operator=(const MyClickManager&) = delete;

    /// Tap: `func1` with the release event after a release that ends a press on `obj`.
    void addEventListener(const Obj& obj, Callback func1, rt::LifeToken guard = {});
    /// Press: `func1` with the press event after every accepted press.
    void addEventListenerDown(const Obj& obj, Callback func1, rt::LifeToken guard = {});
    /// Press and release: `func1` after the press, `func2` after the release that ends it.
    void addEventListenerDownUp(const Obj& obj, Callback func1, Callback func2, rt::LifeToken guard = {});
    /// Drag poll: `func1` once per frame while pressed and moved, without deferral; no brightness changes.
    void addEventListenerMove(const Obj& obj, Callback func1, rt::LifeToken guard = {});
    /// Leave: `func1` when the pointer leaves `obj` while it is pressed.
    void addEventListenerOut(const Obj& obj, Callback func1, rt::LifeToken guard = {});
    /// Tap whose object shows frame 2 while pressed and frame 1 otherwise.
    void addEventListener2(const Obj& obj, Callback func1, rt::LifeToken guard = {});
    /// Release: `func1` after every release on `obj`, pressed or not.
    void addEventListenerUP(const Obj& obj, Callback func1, rt::LifeToken guard = {});
    /// Enter: `func1` when the pointer enters `obj`.
    void addEventListenerOver(const Obj& obj, Callback func1, rt::LifeToken guard = {});

    /// Sets the record's key (creating a record without listeners when needed).
    void setKey(const Obj& obj, int key);
    /// Sets the record's second key.
    void setKeySUB(const Obj& obj, int key);
    /// The key of the record whose object is the event's target; 0 when it has none.
    int getKey(const rt::MouseEvent& e) const;
    /// The second key of the event target's record; 0 when it has none.
    int getKeySUB(const rt::MouseEvent& e) const;
    /// Sets and applies the resting brightness; ignored without a record.
    void setDefaultMeido(const rt::DisplayObject* obj, double meido);
    /// Sets the press brightness used from the next press; ignored without a record.
    void setDownMeido(const rt::DisplayObject* obj, double meido);
    /// Switches the acceptance of presses and releases; ignored without a record.
    void setClickFlg(const rt::DisplayObject* obj, bool clickFlg);
    /// The acceptance switch; empty without a record.
    std::optional<bool> getClickFlg(const rt::DisplayObject* obj) const;

    /// Drops `obj`'s record (pressed state and brightness are left as they are).
    void removeEventListener(const rt::DisplayObject* obj);
    /// Clears `target`'s own record (kept, keys and brightness survive) and drops every record of an
    /// object below `target` in the display tree at the moment of the call.
    void removeEventListenerAll(const rt::DisplayObject* target);
    /// Stops the drag poll of every record; pressed states are kept.
    void moveTimerStopAll();
    /// Whether `obj` has a record.
    bool hitCheck(const rt::DisplayObject* obj) const;
    /// Cancels a press of `obj`: restores its resting brightness; answers whether it was pressed.
    bool downCancel(const rt::DisplayObject* obj);
    /// True when `obj` is pressed and the pointer lies on its shape.
    bool is_down(const rt::DisplayObject* obj) const;
    /// The first pressed object (list order) that the pointer no longer lies on; nullptr for none.
    rt::DisplayObject* searchUpErrorMC() const;
    /// Does nothing.
    void searchDownMC() {}

    /// The press brightness of the tap, press and press-and-release registrations.
    double commonDownMeido() const { return commonDownMeido_; }
    /// Number of records (diagnostics and tests).
    size_t size() const { return myClickArr.size(); }

private:
    MyClick* find(const rt::DisplayObject* obj) const;
    MyClick& findOrCreate(const Obj& obj);
    /// Makes `c` follow press, release and roll-out; `dim` first gives it the common press brightness.
    void listenPress(MyClick& c, bool dim) const;
    bool pointerOn(const rt::DisplayObject* obj) const;

    double commonDownMeido_;
    std::vector<std::unique_ptr<MyClick>> myClickArr;
};

}  // namespace city
