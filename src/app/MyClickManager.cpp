/*
 * Keeps one record per display object and maps each kind of registration onto that record's
 * callback slots and pointer listeners. The first callback in a slot wins: registering again
 * leaves it in place and only makes sure the listeners exist. Records hold their objects alive, so
 * a screen has to remove them when it is done. Lookups compare object addresses in registration
 * order, and the brightness and click setters do nothing for an object without a record.
 */
#include "app/MyClickManager.h"

#include <algorithm>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

namespace city {

MyClickManager::MyClickManager(double commonDownMeido) : commonDownMeido_(commonDownMeido) {}

MyClickManager::~MyClickManager() = default;

MyClick* MyClickManager::find(const rt::DisplayObject* obj) const {
    if (!obj) return nullptr;
    for (const auto& c : myClickArr)
        if (c->obj.get() == obj) return c.get();
    return nullptr;
}

// The list stores pointers, so the returned reference stays valid when the list grows, until the
// record itself is removed.
MyClick& MyClickManager::findOrCreate(const Obj& obj) {
    if (MyClick* c = find(obj.get())) return *c;
    myClickArr.push_back(std::make_unique<MyClick>(obj));
    return *myClickArr.back();
}

// Dimming registrations reset the press brightness to the common value each time, so
// `setDownMeido` has to be called after them to last.
void MyClickManager::listenPress(MyClick& c, bool dim) const {
    if (dim) c.meido = commonDownMeido_;
    c.listen(rt::MouseEvent::MOUSE_DOWN);
    c.listen(rt::MouseEvent::MOUSE_UP);
    c.listen(rt::MouseEvent::ROLL_OUT);
}

// The callback goes into the release slot, making it a tap. Press and tap registrations exclude
// each other: if either slot is taken, the new callback and guard are discarded.
void MyClickManager::addEventListener(const Obj& obj, Callback func1, rt::LifeToken guard) {
    if (!obj) return;
    MyClick& c = findOrCreate(obj);
    if (!c.func1Flg && !c.func2Flg) {
        c.setFunc2 = std::move(func1);
        c.guard2 = std::move(guard);
        c.func2Flg = true;
    }
    listenPress(c, true);
}

void MyClickManager::addEventListenerDown(const Obj& obj, Callback func1, rt::LifeToken guard) {
    if (!obj) return;
    MyClick& c = findOrCreate(obj);
    if (!c.func1Flg && !c.func2Flg) {
        c.setFunc1 = std::move(func1);
        c.guard1 = std::move(guard);
        c.func1Flg = true;
        c.downEventFlg = 1;
    }
    listenPress(c, true);
}

void MyClickManager::addEventListenerDownUp(const Obj& obj, Callback func1, Callback func2, rt::LifeToken guard) {
    if (!obj) return;
    MyClick& c = findOrCreate(obj);
    if (!c.func1Flg && !c.func2Flg) {
        c.setFunc1 = std::move(func1);
        c.setFunc2 = std::move(func2);
        // Copied first, because the move on the next line empties `guard`.
        c.guard1 = guard;
        c.guard2 = std::move(guard);
        c.func1Flg = c.func2Flg = true;
        c.downEventFlg = 1;
    }
    listenPress(c, true);
}

void MyClickManager::addEventListenerMove(const Obj& obj, Callback func1, rt::LifeToken guard) {
    if (!obj) return;
    MyClick& c = findOrCreate(obj);
    if (!c.func3Flg) {
        c.setFunc3 = std::move(func1);
        c.guard3 = std::move(guard);
        c.func3Flg = true;
    }
    // Switches off brightness changes for the whole record, including those of a tap registered on
    // the same object.
    c.meido_change_ng = true;
    listenPress(c, false);
}

// Listens for the leave only. `onLeave` calls back just for a pressed object with a press or
// release callback, so this has to be combined with such a registration.
void MyClickManager::addEventListenerOut(const Obj& obj, Callback func1, rt::LifeToken guard) {
    if (!obj) return;
    MyClick& c = findOrCreate(obj);
    if (!c.func4Flg) {
        c.setFunc4 = std::move(func1);
        c.guard4 = std::move(guard);
        c.func4Flg = true;
    }
    c.listen(rt::MouseEvent::ROLL_OUT);
}

void MyClickManager::addEventListener2(const Obj& obj, Callback func1, rt::LifeToken guard) {
    if (!obj) return;
    MyClick& c = findOrCreate(obj);
    if (!c.func1Flg && !c.func2Flg) {
        c.setFunc2 = std::move(func1);
        c.guard2 = std::move(guard);
        c.func2Flg = true;
        c.downFrameNextFlg = 1;
        c.showFrame(1);
    }
    listenPress(c, true);
}

// No press listener is added: `upOnlyFlg` lets a release count even when the press began
// elsewhere.
void MyClickManager::addEventListenerUP(const Obj& obj, Callback func1, rt::LifeToken guard) {
    if (!obj) return;
    MyClick& c = findOrCreate(obj);
    if (!c.func2Flg) {
        c.setFunc2 = std::move(func1);
        c.guard2 = std::move(guard);
        c.func2Flg = true;
        c.upOnlyFlg = 1;
    }
    c.listen(rt::MouseEvent::MOUSE_UP);
    c.listen(rt::MouseEvent::ROLL_OUT);
}

void MyClickManager::addEventListenerOver(const Obj& obj, Callback func1, rt::LifeToken guard) {
    if (!obj) return;
    MyClick& c = findOrCreate(obj);
    if (!c.func5Flg) {
        c.setFunc5 = std::move(func1);
        c.guard5 = std::move(guard);
        c.func5Flg = true;
    }
    c.listen(rt::MouseEvent::ROLL_OVER);
}

// Creates a record if there is none, without listeners, so `hitCheck` is true for an object that
// only has a key.
void MyClickManager::setKey(const Obj& obj, int key) {
    if (obj) findOrCreate(obj).key = key;
}

void MyClickManager::setKeySUB(const Obj& obj, int key) {
    if (obj) findOrCreate(obj).key_sub = key;
}

// Looks up the event's target object. A result of 0 can mean either no record or a key of 0.
int MyClickManager::getKey(const rt::MouseEvent& e) const {
    const MyClick* c = find(e.targetObject().get());
    return c ? c->key : 0;
}

int MyClickManager::getKeySUB(const rt::MouseEvent& e) const {
    const MyClick* c = find(e.targetObject().get());
    return c ? c->key_sub : 0;
}

void MyClickManager::setDefaultMeido(const rt::DisplayObject* obj, double meido) {
    if (MyClick* c = find(obj)) {
        c->defMeido = meido;
        c->meidoChange(meido);
    }
}

void MyClickManager::setDownMeido(const rt::DisplayObject* obj, double meido) {
    if (MyClick* c = find(obj)) c->meido = meido;
}

void MyClickManager::setClickFlg(const rt::DisplayObject* obj, bool clickFlg) {
    if (MyClick* c = find(obj)) c->clickFlg = clickFlg;
}

std::optional<bool> MyClickManager::getClickFlg(const rt::DisplayObject* obj) const {
    if (const MyClick* c = find(obj)) return c->clickFlg;
    return std::nullopt;
}

// The record leaves the list before its callbacks are destroyed, because that can run destructors
// of captured objects that call back into the registry.
void MyClickManager::removeEventListener(const rt::DisplayObject* obj) {
    auto it = std::find_if(myClickArr.begin(), myClickArr.end(),
                           [&](const std::unique_ptr<MyClick>& c) { return c->obj.get() == obj; });
    if (it == myClickArr.end()) return;
    std::unique_ptr<MyClick> dropped = std::move(*it);
    myClickArr.erase(it);
    dropped->clearAll();
}

// For a target with a child and a grandchild, both descendants lose their records, while the
// target's own record is only cleared and keeps its keys. Records of objects already detached from
// the target are not found by the parent walk.
void MyClickManager::removeEventListenerAll(const rt::DisplayObject* target) {
    if (!target) return;
    if (MyClick* own = find(target)) own->clearAll();
    // Collect first: only objects below `target` at this moment are dropped.
    std::vector<std::unique_ptr<MyClick>> dropped;
    auto below = [target](const MyClick& c) {
        for (const rt::DisplayObject* p = c.obj->parent(); p; p = p->parent())
            if (p == target) return true;
        return false;
    };
    for (auto it = myClickArr.begin(); it != myClickArr.end();) {
        if (below(**it)) {
            dropped.push_back(std::move(*it));
            it = myClickArr.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : dropped) c->clearAll();
}

// Used when the application pauses. `down_flg` is untouched, and a stopped poll starts again only
// with the next press.
void MyClickManager::moveTimerStopAll() {
    for (auto& c : myClickArr) c->stopMove();
}

bool MyClickManager::hitCheck(const rt::DisplayObject* obj) const {
    return find(obj) != nullptr;
}

// Undoes the pressed look without any callback; an ordinary tap record then ignores the release
// that follows. True only if the object was pressed.
bool MyClickManager::downCancel(const rt::DisplayObject* obj) {
    MyClick* c = find(obj);
    if (!c || c->down_flg == 0) return false;
    c->down_flg = 0;
    c->meidoChange(c->defMeido);
    if (c->downFrameNextFlg == 1) c->showFrame(1);
    return true;
}

// `obj` must not be null; `is_down` ensures this by finding the record first. Off the stage the
// answer is false.
bool MyClickManager::pointerOn(const rt::DisplayObject* obj) const {
    const rt::Stage* stage = obj->stage();
    return stage && obj->hitTestPoint(stage->mouseX(), stage->mouseY(), true);
}

bool MyClickManager::is_down(const rt::DisplayObject* obj) const {
    const MyClick* c = find(obj);
    return c && c->down_flg == 1 && pointerOn(obj);
}

// Finds the first record still marked pressed although the pointer is no longer on its object, or
// the object has left the stage. The record keeps ownership of the returned object.
rt::DisplayObject* MyClickManager::searchUpErrorMC() const {
    for (const auto& c : myClickArr)
        if (c->down_flg == 1 && !pointerOn(c->obj.get())) return c->obj.get();
    return nullptr;
}

}  // namespace city
