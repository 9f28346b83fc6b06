/*
 * Holds the behaviour shared by objects in the display tree: placement, colour, bounds, hit tests,
 * events and the record of what changed. A change stamps the object's ancestors, up to the first
 * hidden one, with a new serial, so a subtree with an old stamp can be told from one that differs.
 * A process-wide registry gives each object a slot and a creation serial, on which handles and the
 * order of the ENTER_FRAME broadcast rest. Matrices are combined up the parent links, while bounds
 * and hit tests walk down through the children.
 */
#include "runtime/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "runtime/BitmapCache.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

namespace rt {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every live display object, in order of creation; a destroyed object leaves a null slot that the
// next broadcast compacts away. Slots carry a serial so that a reused address is never mistaken.
struct Slot {
    DisplayObject* obj;
    uint64_t serial;
};
struct Registry {
    std::vector<Slot> slots;
    // live + dead equals the number of slots: destruction moves one from live to dead, and
    // compaction sets dead to 0.
    size_t live = 0;
    size_t dead = 0;
    uint64_t nextSerial = 1;
    bool broadcasting = false;
    // While above zero, slots are not compacted, so the slot numbers held in handles stay valid.
    int pins = 0;
};
uint64_t gChangeSerial = 1;
uint64_t gDetachSerial = 1;
// Never destroyed: display objects with static storage may outlive any static registry.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}
// The objects subscribed to ENTER_FRAME, by creation serial.
std::map<uint64_t, DisplayObject*>& frameListeners() {
    static auto* m = new std::map<uint64_t, DisplayObject*>;
    return *m;
}
// The objects that have a mask, each listed once. The pointers are not owned; setMask and the
// destructor keep the list in step with mask_.
std::vector<DisplayObject*>& masked() {
    static auto* v = new std::vector<DisplayObject*>;
    return *v;
}

}  // namespace

DisplayObject::DisplayObject() {
    Registry& r = registry();
    // This is the index that the push_back below fills, so nothing may add a slot in between.
    registrySlot_ = r.slots.size();
    serial_ = r.nextSerial++;
    r.slots.push_back({this, serial_});
    ++r.live;
}

DisplayObject::~DisplayObject() {
    if (listensForFrames_) frameListeners().erase(serial_);
    if (mask_) {
        --mask_->maskUsers_;
        std::erase(masked(), this);
    }
    cache_.reset();
    ++gDetachSerial;
    Registry& r = registry();
    // The slot is emptied, not erased, because erasing would shift the slot numbers of all later
    // objects.
    r.slots[registrySlot_].obj = nullptr;
    --r.live;
    ++r.dead;
}

size_t DisplayObject::liveCount() {
    return registry().live;
}

void DisplayObject::listenersChanged(const std::string& type) {
    if (type != Event::ENTER_FRAME) return;
    const bool listens = subscribed(type);
    // listensForFrames_ mirrors membership of the map, so a second listener on the same object
    // changes nothing here.
    if (listens == listensForFrames_) return;
    listensForFrames_ = listens;
    if (listens) {
        frameListeners().emplace(serial_, this);
    } else {
        frameListeners().erase(serial_);
    }
}

void DisplayObject::broadcastEnterFrame() {
    Registry& r = registry();
    // A listener that starts another broadcast gets nothing: the outer loop is still running.
    if (r.broadcasting) return;
    r.broadcasting = true;
    const uint64_t end = r.nextSerial;  // objects created from here on wait for the next frame
    auto& listeners = frameListeners();
    // Listeners may subscribe, unsubscribe or destroy objects: the next one is looked up afresh.
    for (auto it = listeners.begin(); it != listeners.end() && it->first < end;) {
        const uint64_t serial = it->first;
        DisplayObject* o = it->second;
        if (o->hasEventListener(Event::ENTER_FRAME)) {
            // Keep the object alive while its listeners run (they may drop the last owner).
            std::shared_ptr<DisplayObject> hold = o->sharedSelf();
            Event e(Event::ENTER_FRAME);
            // Naming the base class bypasses this class's own dispatchEvent, and with it the
            // capture and bubble walk along the parents.
            o->EventDispatcher::dispatchEvent(e);
        }
        // The iterator may be invalid by now. Searching for the first serial above the one just
        // handled works even if that entry was erased.
        it = listeners.upper_bound(serial);
    }
    r.broadcasting = false;
    // Compaction waits until more than 64 slots are dead and they make up over half: 65 dead of
    // 129 qualifies (130 > 129), 65 of 130 does not.
    if (r.pins == 0 && r.dead > 64 && r.dead * 2 > r.slots.size()) {
        std::vector<Slot> kept;
        kept.reserve(r.live);
        for (const Slot& s : r.slots) {
            if (!s.obj) continue;
            // Survivors move down, so each must learn its new slot. An older handle to an object
            // that moved no longer resolves.
            s.obj->registrySlot_ = kept.size();
            kept.push_back(s);
        }
        r.slots.swap(kept);
        r.dead = 0;
    }
}

uint64_t DisplayObject::detachSerial() {
    return gDetachSerial;
}

void DisplayObject::noteDetached() {
    ++gDetachSerial;
}

DisplayObject* DisplayObject::fromHandle(const Handle& h) {
    const Registry& r = registry();
    if (h.slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[h.slot];
    // The address alone is not enough, as a new object may be created where a destroyed one stood;
    // serials are not reused.
    return s.obj == h.obj && s.serial == h.serial ? s.obj : nullptr;
}

DisplayObject::RegistryPin::RegistryPin() {
    ++registry().pins;
}

DisplayObject::RegistryPin::~RegistryPin() {
    --registry().pins;
}

// ---- change tracking ----

uint64_t DisplayObject::changeSerial() {
    return gChangeSerial;
}

std::vector<Rectangle>& DisplayObject::leftDamage() {
    static auto* v = new std::vector<Rectangle>;
    return *v;
}

const std::vector<DisplayObject*>& DisplayObject::maskedObjects() {
    return masked();
}

bool DisplayObject::hidden() const {
    // An object in use as a mask does not count as hidden, since a change to it alters what it
    // masks. A positive alpha offset keeps an object showing even with a multiplier of 0.
    return (!visible_ || (colorTransform_.alphaMultiplier <= 0 && colorTransform_.alphaOffset <= 0)) && maskUsers_ == 0;
}

void DisplayObject::markFrom(DisplayObject* start) {
    const uint64_t s = ++gChangeSerial;
    // What changes under a hidden object shows nowhere above it; showing it again marks its parent.
    for (DisplayObject* o = start; o; o = o->parent_) {
        // The whole chain shares one serial. Stamping comes before the test, so a hidden object
        // still records the change while its ancestors keep their old stamps.
        o->lastChange_ = s;
        if (o->hidden()) break;
    }
}

void DisplayObject::setFrameWork(bool work) {
    if (work == ownFrameWork_) return;
    ownFrameWork_ = work;
    // Adding uint32_t(-1) takes one off by unsigned wrap-around, 3 becoming 2; this relies on a
    // 32-bit counter. The early return above keeps an object from being counted twice.
    for (DisplayObject* o = this; o; o = o->parent_) o->frameWork_ += work ? 1 : uint32_t(-1);
}

void DisplayObject::markParents() {
    markFrom(parent_);
}

void DisplayObject::contentChanged() {
    markFrom(this);
    // Must follow markFrom, which issues the serial. ownChange_ leaves out changes in children,
    // which reach only lastChange_.
    ownChange_ = gChangeSerial;
}

void DisplayObject::placementChanged() {
    // Moving an object leaves its own picture as it was, so stamping starts at the parent. A
    // hidden object shows nowhere and marks nothing.
    if (!hidden()) markFrom(parent_);
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    const ColorTransform& o = colorTransform_;
    const bool sameColour = o.redMultiplier == ct.redMultiplier && o.greenMultiplier == ct.greenMultiplier &&
                            o.blueMultiplier == ct.blueMultiplier && o.redOffset == ct.redOffset &&
                            o.greenOffset == ct.greenOffset && o.blueOffset == ct.blueOffset &&
                            o.alphaOffset == ct.alphaOffset;
    if (sameColour && o.alphaMultiplier == ct.alphaMultiplier) return;
    colorTransform_ = ct;
    // A cached picture holds its own colours; alpha is applied when it is painted.
    if (!sameColour) lastChange_ = ownChange_ = ++gChangeSerial;
    // hidden() is not asked here, because it would already judge by the new values: an object
    // fading to alpha 0 must still be cleared from its parent's picture.
    markFrom(parent_);
}

void DisplayObject::setCacheAsBitmap(bool v) {
    if (cacheAsBitmap_ == v) return;
    cacheAsBitmap_ = v;
    if (!v) cache_.reset();
    contentChanged();
}

// ---- transform ----

void DisplayObject::updateMatrix() {
    // skewY_ turns the x axis and skewX_ the y axis; equal angles make a plain rotation. The
    // translation in tx and ty is left alone.
    matrix_.a = scaleX_ * std::cos(skewY_);
    matrix_.b = scaleX_ * std::sin(skewY_);
    matrix_.c = -scaleY_ * std::sin(skewX_);
    matrix_.d = scaleY_ * std::cos(skewX_);
    // An axis without skew gets its exact values, with a plain 0 where the product above would
    // give -0 for a positive scale.
    if (skewX_ == 0) matrix_.c = 0, matrix_.d = scaleY_;
    if (skewY_ == 0) matrix_.a = scaleX_, matrix_.b = 0;
}

void DisplayObject::setScaleX(double v) {
    if (scaleX_ == v) return;
    scaleX_ = v;
    updateMatrix();
    placementChanged();
}

void DisplayObject::setScaleY(double v) {
    if (scaleY_ == v) return;
    scaleY_ = v;
    updateMatrix();
    placementChanged();
}

double DisplayObject::rotation() const {
    // Rotation is the angle of the x axis, brought into the range above -180 up to 180: 270 reads
    // as -90, and -180 as 180.
    double deg = skewY_ * 180 / kPi;
    deg = std::fmod(deg, 360.0);
    if (deg > 180) deg -= 360;
    if (deg <= -180) deg += 360;
    return deg;
}

void DisplayObject::setRotation(double degrees) {
    double deg = std::fmod(degrees, 360.0);
    if (deg > 180) deg -= 360;
    if (deg <= -180) deg += 360;
    const double r = deg * kPi / 180;
    if (r == skewY_) return;
    // Both axes turn by the same amount, which preserves any shear. With skewX at 30 degrees and
    // skewY at 10, a rotation of 50 gives 70 and 50.
    skewX_ += r - skewY_;
    skewY_ = r;
    updateMatrix();
    placementChanged();
}

void DisplayObject::setMatrix(const Matrix& m) {
    // The parts are derived before the equality test, so they are refreshed even when the matrix
    // is the same. Scales from hypot are not negative, so mirroring moves into the angles: a = -1,
    // b = 0 gives scaleX 1 and skewY of pi.
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    skewY_ = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a);
    skewX_ = (m.c == 0 && m.d == 0) ? 0 : std::atan2(-m.c, m.d);
    if (m.a == matrix_.a && m.b == matrix_.b && m.c == matrix_.c && m.d == matrix_.d && m.tx == matrix_.tx &&
        m.ty == matrix_.ty)
        return;
    matrix_ = m;  // kept exactly as given
    placementChanged();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->matrix_);
    return m;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = colorTransform_;
    // Each ancestor goes in as the outer transform; the order matters as soon as offsets are
    // present.
    for (const DisplayObject* p = parent_; p; p = p->parent_) ct = ColorTransform::combine(p->colorTransform_, ct);
    return ct;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    // An object that masked itself would make hitShapeAt call itself without end.
    if (m.get() == this || m == mask_) return;
    // The old mask may be drawn again and the new one is no longer drawn: both change on screen.
    if (mask_) {
        // The count drops before contentChanged runs, because hidden() depends on it: an invisible
        // old mask with no other users then stops the marking at itself.
        --mask_->maskUsers_;
        std::erase(masked(), this);
        mask_->contentChanged();
    }
    mask_ = std::move(m);
    if (mask_) {
        ++mask_->maskUsers_;
        masked().push_back(this);
        mask_->contentChanged();
    }
    contentChanged();
}

// ---- tree ----

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    // Null when the topmost ancestor is not a Stage, that is, while the object is off the display
    // list.
    return const_cast<Stage*>(dynamic_cast<const Stage*>(top));
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_ && !dynamic_cast<const Stage*>(o->parent_)) o = o->parent_;
    // The loop stops just below the Stage, or at the topmost ancestor when there is none. Only the
    // Stage itself has no root.
    if (dynamic_cast<const Stage*>(o)) return nullptr;
    return const_cast<DisplayObject*>(o);
}

// ---- geometry ----

void DisplayObject::accumulateBounds(const Matrix& toTarget, bool strokes, bool& any, double& l, double& t, double& r,
                                     double& b) const {
    const Rectangle self = strokes ? selfBounds() : selfRect();
    // One positive side is enough, so a flat line counts. A box with neither is left out, or it
    // would stretch the union to its position.
    if (self.width > 0 || self.height > 0) {
        const Rectangle tr = toTarget.transformRect(self);
        if (!any) {
            l = tr.x, t = tr.y, r = tr.right(), b = tr.bottom();
            any = true;
        } else {
            l = std::min(l, tr.x), t = std::min(t, tr.y);
            r = std::max(r, tr.right()), b = std::max(b, tr.bottom());
        }
    }
    if (const DisplayObjectContainer* c = asContainer()) {
        for (const auto& child : c->children()) {
            // The flag and the four edges are shared through the recursion, giving one union in
            // target space. Visibility and masks are not tested, so invisible children count too.
            child->accumulateBounds(Matrix::multiply(child->matrix_, toTarget), strokes, any, l, t, r, b);
        }
    }
}

Rectangle DisplayObject::boundsIn(const DisplayObject* targetSpace, bool strokes) const {
    Matrix m = concatenatedMatrix();
    // The path leads through global space: up to the top, then back down by the inverse of the
    // target's matrix. A null target leaves the result global.
    if (targetSpace) m.concat(targetSpace->concatenatedMatrix().inverted());
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    accumulateBounds(m, strokes, any, l, t, r, b);
    if (!any) {
        // With nothing to measure, the result is a box of no size at the object's own origin, seen
        // in the target space.
        const Point o = m.transformPoint({0, 0});
        return {o.x, o.y, 0, 0};
    }
    return {l, t, r - l, b - t};
}

Rectangle DisplayObject::transformedBounds(const Matrix& toTarget) const {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    accumulateBounds(toTarget, true, any, l, t, r, b);
    return any ? Rectangle(l, t, r - l, b - t) : Rectangle();
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return boundsIn(targetSpace, true);
}

Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const {
    return boundsIn(targetSpace, false);
}

double DisplayObject::width() const {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    // Using the object's own matrix measures it in the parent's space, so rotation counts: a 100 x
    // 50 box turned by 90 degrees is 50 wide.
    accumulateBounds(matrix_, true, any, l, t, r, b);
    return any ? r - l : 0;
}

double DisplayObject::height() const {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    accumulateBounds(matrix_, true, any, l, t, r, b);
    return any ? b - t : 0;
}

void DisplayObject::setWidth(double v) {
    const double w = width();
    // An object with no width gives no ratio to scale by and is left unchanged; the division below
    // needs this test.
    if (w == 0) return;
    // Without rotation, a width of 50 at scaleX 0.5 set to 100 gives 0.5 * 100 / 50 = 1.
    setScaleX(scaleX_ * v / w);
}

void DisplayObject::setHeight(double v) {
    const double h = height();
    if (h == 0) return;
    setScaleY(scaleY_ * v / h);
}

Point DisplayObject::localToGlobal(const Point& p) const {
    return concatenatedMatrix().transformPoint(p);
}

Point DisplayObject::globalToLocal(const Point& p) const {
    return concatenatedMatrix().inverted().transformPoint(p);
}

double DisplayObject::mouseX() const {
    const Stage* s = stage();
    return s ? globalToLocal({s->mouseX(), s->mouseY()}).x : 0;
}

double DisplayObject::mouseY() const {
    const Stage* s = stage();
    return s ? globalToLocal({s->mouseX(), s->mouseY()}).y : 0;
}

bool DisplayObject::hitShapeAt(const Point& global, const Point& local) const {
    // The mask may sit elsewhere in the tree, so it is tested with the global point and converts
    // that to its own space.
    if (mask_ && !mask_->hitTestPoint(global.x, global.y, true)) return false;
    if (hitTestSelf(local.x, local.y)) return true;
    if (const DisplayObjectContainer* c = asContainer()) {
        for (const auto& child : c->children()) {
            // The point is carried down one level at a time by the inverse of each child's matrix,
            // which saves rebuilding the full matrix per child.
            if (child->hitShapeAt(global, child->matrix_.inverted().transformPoint(local))) return true;
        }
    }
    return false;
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    // Without the flag, the upright bounding box in global space decides, so a point in the empty
    // corner of a circle's box is a hit.
    if (!shapeFlag) return getBounds(nullptr).contains(x, y);
    return hitShapeAt({x, y}, globalToLocal({x, y}));
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

void DisplayObject::renderSelf(cairo_t*, const RenderContext&) {}

bool DisplayObject::hitTestSelf(double, double) const {
    return false;
}

// ---- events ----

bool DisplayObject::dispatchEvent(Event& e) {
    // The propagation path is fixed before any listener runs; holders keep its objects alive.
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<DisplayObject>> holders;
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        path.push_back(p);
        holders.push_back(p->sharedSelf());
    }
    // The listeners may also drop the last owner of this object, which is not in the holders list.
    std::shared_ptr<DisplayObject> self = sharedSelf();
    e.setTarget(this);
    bool had = false;
    const std::string& type = e.type();
    // The path is stored from the parent outwards, so capturing walks it backwards, from the
    // topmost ancestor down; bubbling below walks it forwards.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!(*it)->hasEventListener(type)) continue;
        had = true;
        e.setPhase(EventPhase::Capturing);
        (*it)->invokeListeners(e, true);
        if (e.propagationStopped()) return true;
    }
    e.setPhase(EventPhase::AtTarget);
    if (hasEventListener(type)) {
        had = true;
        invokeListeners(e, false);
        if (e.propagationStopped()) return true;
    }
    // The result tells whether an object reached on the way had a listener for the type. For an
    // event that does not bubble, the ancestors were asked during capture only.
    if (!e.bubbles()) return had;
    for (DisplayObject* p : path) {
        if (!p->hasEventListener(type)) continue;
        had = true;
        e.setPhase(EventPhase::Bubbling);
        p->invokeListeners(e, false);
        if (e.propagationStopped()) break;
    }
    return had;
}

}  // namespace rt
